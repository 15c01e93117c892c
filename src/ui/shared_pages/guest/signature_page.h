#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "ui/runtime/loading_widget.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/signature_pad.h"

class Button;
class GuardedAction;

namespace guest {

// The page a guest signs on after the card terminal approved the sale, on the kiosk and the
// tablets. The pad (and its strokes) lives as long as the page, through every build. Confirming is
// one guarded run: an empty pad asks for a signature and sends nothing; otherwise the front end's
// step before the record runs (the kiosk's name), the card sale is completed with the drawn
// signature, and then the receipt choice opens ("/receipt"), after the front end's notice when the
// order is paid and the kitchen did not take it. A sale the store did not record goes the front
// end's counter road: the approval stays in the card-approval journal, which sends it again, so
// the guest is never asked to pay twice.
class SignaturePage : public PageBase {
  Q_OBJECT
 public:
  // What goes up of the drawing: the strokes cut to their bounds, or the whole pad.
  enum class Image { strokes, wholePad };
  // When it goes up: with the record of the card sale, or on its own once the sale is recorded.
  enum class Upload { withRecord, afterRecord };
  using Step = std::function<QCoro::Task<>(SignaturePage& page)>;

  struct Options {
    QString name;                                          // the page's object name
    KitStyle::Ink fill = KitStyle::Ink::pageBackground;
    qreal penWidth = 5;
    std::optional<KitStyle::Ink> penInk;                   // none: the pad's own pen
    int growInMs = 0;                                      // the pad grows in when the page opens
    QString actionName;                                    // the confirm run's name
    bool mask = true;                                      // false: the page shows its own progress
    LoadingWidget::Position askAt = LoadingWidget::Position::top;  // where "sign" is asked
    int askMs = 3000;
    Image image = Image::wholePad;
    Upload upload = Upload::withRecord;
    // Before the record; false: stop there (the page went).
    std::function<QCoro::Task<bool>(SignaturePage& page)> beforeRecord;
    Step kitchenRefused;                                   // paid, and the kitchen did not take it
    Step notRecorded;                                      // the store did not record the sale
    QStringList follows;                                   // the holders the rows are built again from
    // The front end's look, top to bottom; the pad is put where the rows place `page.pad()`.
    std::function<void(kit::Column& column, SignaturePage& page)> rows;
  };

  explicit SignaturePage(Options options, QWidget* parent = nullptr);

  SignaturePad* pad() const { return _pad; }
  GuardedAction* confirmAction() const { return _confirm; }
  // The confirm button of the rows, started by the guarded run.
  Button* confirmButton(const QString& key, const QString& text, kit::Look look, kit::Shape shape, QWidget* parent);
  // Starts the confirm run unless the pad is empty (then asks for a signature).
  void confirm();
  // Erases the strokes, except while a confirmation runs.
  void clearPad();
  // Asks for a signature when the pad holds none; true then.
  bool askIfEmpty();
  // The sale completed but the store did not record it (the counter road was taken).
  bool failed() const { return _failed; }

 protected:
  void build() override;

 private:
  QCoro::Task<> _afterRecord();

  Options _o;
  QPointer<SignaturePad> _pad;
  GuardedAction* _confirm = nullptr;
  bool _failed = false;
  bool _kitchenRefused = false;
};

}  // namespace guest
