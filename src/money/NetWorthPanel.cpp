/*
 * Provides the cards shared by the wealth pages: the net worth total, a plain tinted card and the
 * explanation text. The total card is built empty and takes its figure, verdict and colour from
 * setTotal(), which its owner calls on each update.
 */
#include "NetWorthPanel.h"

#include "shell/theme.h"
#include "shell/ui/widgets.h"
#include "wealth.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavelo {

namespace {
constexpr int kTintAlpha = 0x1F;
}

NetWorthCard::NetWorthCard(bool withVerdict, QWidget* parent) : QFrame(parent) {
  setStyleClass(this, "card");
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(6);
  box->addWidget(ui::sectionTitle("Net Worth", this));
  total_ = ui::label({}, "font-bold", this);
  // Larger than any style class: the one figure the page is about.
  QFont big = total_->font();
  big.setPixelSize(34);
  total_->setFont(big);
  total_->setAccessibleName("Net worth");
  box->addWidget(total_);
  if (withVerdict) {
    verdict_ = ui::label({}, "text-sm text-2", this);
    box->addWidget(verdict_);
  }
}

// The text is written on every call, but the styling only when the sign changes. Going from 1200
// to 900 replaces just the text, while going on to -50 also turns the card red. A total of 0
// counts as owning.
void NetWorthCard::setTotal(double total, std::string_view symbol) {
  const bool owns = total >= 0;
  total_->setText(ui::qs(compactAmountCr(total, symbol)));
  // The label exists only if the card was built with a verdict.
  if (verdict_)
    verdict_->setText(owns ? "You own more than you owe" : "Liabilities exceed assets");
  const int look = owns ? 1 : -1;
  // `look_` starts at 0, which matches neither look, so the first call always applies the colours.
  if (look == look_)
    return;
  look_ = look;
  setStyleClass(total_, owns ? "font-bold text-green" : "font-bold text-red");
  const ThemeTokens& t = currentTokens();
  ui::tint(this, (owns ? t.green : t.red).name(), kTintAlpha, true);
}

TintedCard::TintedCard(const QColor& colour, bool border, QWidget* parent) : QFrame(parent) {
  setStyleClass(this, "card card-sm");
  ui::tint(this, colour.name(), kTintAlpha, border);
}

// The wording is fixed and not derived from the calculation, so a change to what the net worth
// counts must be carried over here by hand.
QFrame* netWorthExplanation(QWidget* parent) {
  QFrame* card = ui::frame("card", parent);
  auto* box = new QVBoxLayout(card);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(6);
  box->addWidget(ui::label("How is this calculated?", "font-semibold", card));
  auto paragraph = [&](const QString& html) {
    QLabel* l = ui::label(html, "text-sm text-2", card);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    box->addWidget(l);
  };
  paragraph("<b>Assets:</b> active investments (current value) + FD/RD maturity + savings goals + "
            "chit-fund wins + 90-day income (proxy for bank balance).<br><b>Liabilities:</b> "
            "outstanding amount on active loans.");
  paragraph("<i>For an accurate bank balance, add a manual \"Other\" investment named \"Bank "
            "balance\" with today's amount.</i>");
  return card;
}

} // namespace tavelo
