/*
 * Checks a built form from two sides: does a control belong to the kit class that its row's
 * ControlKind names, and which user-edit flag does it set. Both functions work only by
 * qobject_cast on the object, so they never touch the form file itself. HasKind compares a text
 * field's echo mode as well, because the masked and plain kinds share one class. UserEditFlagOf
 * tries the classes that carry a userEditFlag member, one after another.
 */
#include "FormControls.h"

#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/ImageWell.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TreeList.h"
#include "ui/kit/UpDownArrows.h"

#include <QTimer>

// Each case returns a cast pointer, and that pointer converts to bool. A null cast, meaning the
// object is of another class, gives false.
bool HasKind(QObject *o, ControlKind kind)
{
    switch (kind) {
    case ControlKind::GroupBox:
        return qobject_cast<GroupBox *>(o);
    case ControlKind::TabPanel:
        return qobject_cast<TabPanel *>(o);
    case ControlKind::PopupMenu:
        return qobject_cast<PopupMenu *>(o);
    case ControlKind::Label:
        return qobject_cast<Label *>(o);
    case ControlKind::TextField:
        // A plain field must echo Normal and a masked one Password. A TextField in any other echo
        // mode, such as NoEcho, matches neither kind.
        return qobject_cast<TextField *>(o) &&
               qobject_cast<TextField *>(o)->echoMode() == QLineEdit::Normal;
    case ControlKind::MaskedField:
        return qobject_cast<TextField *>(o) &&
               qobject_cast<TextField *>(o)->echoMode() == QLineEdit::Password;
    case ControlKind::CheckBox:
        return qobject_cast<CheckBox *>(o);
    case ControlKind::RadioButton:
        return qobject_cast<RadioButton *>(o);
    case ControlKind::PushButton:
        return qobject_cast<PushButton *>(o);
    case ControlKind::BevelButton:
        return qobject_cast<BevelButton *>(o);
    case ControlKind::Canvas:
        return qobject_cast<Canvas *>(o);
    case ControlKind::UpDownArrows:
        return qobject_cast<UpDownArrows *>(o);
    case ControlKind::PopupArrow:
        return qobject_cast<PopupArrow *>(o);
    case ControlKind::ListBox:
        return qobject_cast<ListBox *>(o);
    case ControlKind::ProgressWheel:
        return qobject_cast<ProgressWheel *>(o);
    case ControlKind::Timer:
        return qobject_cast<QTimer *>(o);
    case ControlKind::PagePanel:
        return qobject_cast<PagePanel *>(o);
    case ControlKind::TextArea:
        return qobject_cast<TextArea *>(o);
    case ControlKind::ImageWell:
        return qobject_cast<ImageWell *>(o);
    case ControlKind::Slider:
        return qobject_cast<Slider *>(o);
    case ControlKind::TreeList:
        return qobject_cast<TreeList *>(o);
    }
    // Reached only when `kind` holds a value that none of the cases above name, for example an
    // integer cast to ControlKind.
    return false;
}

// Returns the userEditFlag pointer of the first class the object casts to. The test is by class
// only, so a masked TextField gives the same member as a plain one. Labels, push buttons, canvases
// and every other kind not listed fall through to nullptr.
bool *UserEditFlagOf(QObject *o)
{
    if (auto *c = qobject_cast<TextField *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<TextArea *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<PopupMenu *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<TabPanel *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<CheckBox *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<RadioButton *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<BevelButton *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<PopupArrow *>(o))
        return c->userEditFlag;
    if (auto *c = qobject_cast<ListBox *>(o))
        return c->userEditFlag;
    return nullptr;
}
