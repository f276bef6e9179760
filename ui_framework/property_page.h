// PropertyPage: one page of a PropertySheet, laid out from a DialogTemplate.
// Its controls are created the first time the page is shown; the sheet then
// calls the page's operations at the moments named below.
#ifndef VELLUMTIDE_UI_FRAMEWORK_PROPERTY_PAGE_H_
#define VELLUMTIDE_UI_FRAMEWORK_PROPERTY_PAGE_H_

#include <QIcon>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui_framework/dialog_template.h"

namespace vellumtide {

class Prompter;
class PropertySheet;

class PropertyPage : public QWidget {
  Q_OBJECT

 public:
  // REQUIRES: `tmpl` outlives the page.
  explicit PropertyPage(const DialogTemplate& tmpl);
  ~PropertyPage() override;
  PropertyPage(const PropertyPage&) = delete;
  PropertyPage& operator=(const PropertyPage&) = delete;

  const DialogTemplate& dialog_template() const { return template_; }
  // Returns the tab text: the template's caption.
  QString caption() const;

  // Sets the icon of the page's tab. REQUIRES: the page is not yet added to
  // a sheet.
  void SetTabIcon(const QIcon& icon) { tab_icon_ = icon; }
  const QIcon& tab_icon() const { return tab_icon_; }

  // Returns whether the page's controls exist.
  bool created() const { return created_; }
  // Creates the controls from the template and runs OnInitDialog. Does
  // nothing once the page is created.
  void Create();

  // Returns control `id`, or nullptr before Create() or for an unknown id.
  QWidget* GetDlgItem(int id) const;
  template <typename T>
  T* Item(int id) const {
    return qobject_cast<T*>(GetDlgItem(id));
  }

  // Marks the page changed, which enables the sheet's apply button, or
  // unchanged; the button is disabled once no page is marked.
  void SetModified(bool modified);
  bool modified() const { return modified_; }

  // Returns the sheet the page was added to, or nullptr before AddPage.
  PropertySheet* sheet() const { return sheet_; }
  // Returns the sheet's prompter. REQUIRES: the page was added to a sheet.
  Prompter& prompter() const;

  // Moves data between the controls and the page's members through
  // DoDataExchange: `save` true reads the controls, false writes them.
  // Returns false when a value was refused while saving.
  bool UpdateData(bool save);

  // Runs once the controls exist, before the page first shows. The default
  // writes the members into the controls and returns true.
  virtual bool OnInitDialog();
  // Runs each time the page becomes the active page. Returns true.
  virtual bool OnSetActive();
  // Runs when the page stops being the active page and before the sheet
  // applies. The default saves the controls (UpdateData(true)); returning
  // false keeps the page active.
  virtual bool OnKillActive();
  // Runs for every created page when the apply button is pressed. The
  // default calls OnOK and returns true; false refuses the apply.
  virtual bool OnApply();
  // Runs for every created page when the sheet is cancelled.
  virtual void OnCancel();
  // Called by the default OnApply. Does nothing.
  virtual void OnOK();

  QSize sizeHint() const override;

 signals:
  // The page's modified mark was set or cleared.
  void ModifiedChanged(bool modified);

 protected:
  // Exchanges the members with the controls (see UpdateData). The default
  // exchanges nothing and returns true.
  virtual bool DoDataExchange(bool save);

 private:
  friend class PropertySheet;

  const DialogTemplate& template_;
  QIcon tab_icon_;
  PropertySheet* sheet_ = nullptr;
  bool created_ = false;
  bool modified_ = false;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_UI_FRAMEWORK_PROPERTY_PAGE_H_
