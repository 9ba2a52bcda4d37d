// Every menu and text field of the program's windows shows its longest item whole: each item's
// text, measured in the control's own font with the room the style takes for the frame and the
// arrow, fits the control's width. The windows are opened on the sample beam data, with the
// menus filled as a user finds them (the sample linac's photon and electron beams chosen).

#include "SampleDataTestSupport.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "platform/ScriptedAnswerer.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/gap/GapWndw.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TabPanel.h"
#include "ui/main/VekWndw.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pdd/PDDWndw.h"
#include "ui/prefs/PrefWndw1.h"
#include "ui/print/PreviewWndw.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The controls of `window` whose text does not fit, as "Window/Control: text".
QStringList TooNarrow(QWidget *window)
{
    QStringList problems;
    const QString where = window->metaObject()->className() + QStringLiteral("/");
    for (QComboBox *menu : window->findChildren<QComboBox *>()) {
        const QFontMetrics metrics(menu->font());
        QStyleOptionComboBox option;
        option.initFrom(menu);
        option.editable = menu->isEditable();
        for (int i = 0; i < menu->count(); ++i) {
            const QString text = menu->itemText(i);
            if (text.isEmpty() || text == QStringLiteral("-"))
                continue;
            const QSize needed = menu->style()->sizeFromContents(
                QStyle::CT_ComboBox, &option,
                QSize(metrics.horizontalAdvance(text), metrics.height()), menu);
            if (needed.width() > menu->width())
                problems << where + menu->objectName() + QStringLiteral(": \"") + text +
                                QStringLiteral("\" needs %1, has %2")
                                    .arg(needed.width())
                                    .arg(menu->width());
        }
    }
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (qobject_cast<QComboBox *>(field->parentWidget()))
            continue;
        const QString text = field->displayText();
        if (text.isEmpty())
            continue;
        const QMargins margins = field->textMargins();
        // The style's frame on each side and the line edit's own 2-pixel text margin.
        const int frame =
            field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const int needed = QFontMetrics(field->font()).horizontalAdvance(text) + 2 * frame + 4 +
                           margins.left() + margins.right();
        if (needed > field->width())
            problems << where + field->objectName() + QStringLiteral(": \"") + text +
                            QStringLiteral("\" needs %1, has %2").arg(needed).arg(field->width());
    }
    return problems;
}

class ControlTextFit : public SampleWorldTest
{
protected:
    ScriptedAnswerer::Scope answers;
};

TEST_F(ControlTextFit, EveryMenuAndTextFieldShowsItsLongestItemWhole)
{
    VekWndw main;
    main.show();
    QApplication::processEvents();
    QStringList problems;
    // The sample linac chosen as a user chooses it: the photon page's wedge, orientation and
    // rate menus filled, then the electron page with its cones.
    gestures::ChooseRow(main.LinacMenu(), QStringLiteral("Sample Linac"));
    QApplication::processEvents();
    for (int page : {0, 1}) {
        main.ModalityTabPanel()->SetValue(page);
        QApplication::processEvents();
        problems << TooNarrow(&main);
    }
    for (QWidget *window :
         std::initializer_list<QWidget *>{PreviewWndw::Instance(), GapWndw::Instance(),
                                          PDDWndw::Instance(), IsodoseWndw::Instance()}) {
        window->show();
        QApplication::processEvents();
        problems << TooNarrow(window);
        window->hide();
    }
    // Each window was built on this test's patient and beam data; none outlives them.
    delete PreviewWndw::Existing();
    delete GapWndw::Existing();
    delete PDDWndw::Existing();
    delete IsodoseWndw::Existing();
    problems.removeDuplicates();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
