#pragma once

#include "shell/page_registry.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"
#include "vehicles.h"

#include <QPointer>
#include <QString>
#include <string>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace tavelo {

class Platform;

// The "Add Document" dialog: the form, and a file read away from the window's thread while the
// dialog shows that it is busy. A file over the limit is refused with a message in the dialog.
class VehicleDocumentDialog : public ui::FormDialogOf<VehicleDocumentForm> {
  Q_OBJECT
public:
  VehicleDocumentDialog(QWidget* anywhere, Platform& platform, const VehicleDocumentForm& values);
  bool reading() const { return reading_; }
  // Lets the user pick a file and starts reading it.
  void chooseFile();

signals:
  void fileRead(); // read, refused or failed

private:
  void showFile();

  Platform& platform_;
  bool reading_ = false;
  QString readingName_;
  QPushButton* choose_;
  QLabel* attached_;
};

// Page "vehicle": the household's vehicles, one selected at a time, with its money log, its
// documents, the vehicle insurance policies and its details.
class VehiclesPage : public ui::Page {
  Q_OBJECT
public:
  explicit VehiclesPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests).
  QString tab() const { return tab_; }
  QString logFilter() const { return logFilter_; }
  // The selected vehicle's id; empty without vehicles.
  std::string selectedId() const;
  const VehicleDetailsForm& details() const { return details_; }
  ui::CardList* logList() const { return logs_->list(); }
  ui::FormDialog* dialog() const { return dialog_; }

  void selectVehicle(const std::string& id);
  void showTab(const QString& key);
  void showLogs(const QString& logType);
  void openVehicleDialog();
  void openLogDialog();
  void openDocumentDialog();
  // Empty id: a new policy.
  void openPolicyDialog(const std::string& editId = {});
  // Shows the document in a window of our own when it is a picture or a PDF, else offers to save
  // a copy. What it is is read from the file's content, never from its name or stored type.
  void openDocument(const std::string& id);

private:
  void rebuild();
  void refreshHeader(const AppState& state, const Vehicle* selected);
  QWidget* vehicleCard(const Vehicle& vehicle);
  void refreshLogs(const AppState& state, const Vehicle& vehicle);
  QWidget* documentsTab(const AppState& state, const Vehicle& vehicle);
  QWidget* documentCard(const VehicleDocument& document);
  QWidget* policiesTab(const AppState& state);
  QWidget* policyCard(const InsurancePolicy& policy, const std::string& currency);
  QWidget* detailsTab();
  void askDeleteVehicle(const std::string& id);
  void offerCopy(const VehicleDocument& document, std::string bytes);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString tab_ = "logs";
  QString logFilter_ = "all";
  std::string chosenId_;
  std::string shownVehicle_; // the vehicle the page was last built for
  std::string shownDay_;     // the UTC day the badges were counted on
  VehicleDetailsForm details_;
  VehicleForm vehicleDraft_;
  VehicleLogForm logDraft_;
  VehicleDocumentForm documentDraft_;
  QPointer<ui::FormDialog> dialog_;

  QComboBox* selector_;
  QPushButton* addVehicle_;
  QPushButton* primary_;
  QWidget* selectedBox_;
  QVBoxLayout* cardBox_;
  QWidget* card_ = nullptr;
  ui::Segmented* tabs_;
  ui::Segmented* logTypes_;
  ui::ListCard* logs_;
};

} // namespace tavelo
