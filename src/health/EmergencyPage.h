#pragma once

#include "emergency.h"
#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

class QPushButton;

namespace tavelo {

// Page "emergency": the facts a responder needs, their edit form, a big-text mode to show on the
// screen and a printable wallet card.
class EmergencyPage : public ui::Page {
  Q_OBJECT
public:
  explicit EmergencyPage(PageContext& context, QWidget* parent = nullptr);

  bool editing() const { return editing_; }
  bool bigText() const { return bigText_; }
  const EmergencyForm& form() const { return form_; }

  void setEditing(bool on);
  void setBigText(bool on);
  void printCard();

private:
  void rebuild();
  QWidget* buildView(const EmergencyInfo& info);
  QWidget* buildEditor();
  QWidget* buildBigText(const EmergencyInfo& info);
  QPushButton* sosButton();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  bool editing_ = false;
  bool bigText_ = false;
  EmergencyForm form_; // filled when the page opens; kept across Cancel
};

} // namespace tavelo
