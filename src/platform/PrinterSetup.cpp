/*
 * Turns the page layout and printer name into a versioned "key=value" text and reads it back, and
 * checks whether margins leave room for the calculation sheet. SetupString writes the lengths in
 * mm. SetSetupString checks the first line before it changes anything. It then gathers each key
 * into locals that start from the current set-up, finds the paper by its standard key or else by
 * width and height, and assigns the layout and the printer together at the end. MarginsLeaveNoRoom
 * builds one sentence for each direction that lacks room, and AsCause lowers its first letter so
 * it can follow a file name.
 */
#include "platform/PrinterSetup.h"

#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

#include <QSizeF>
#include <QStringList>

namespace {

// SetSetupString accepts the text only when its first line is exactly this word, one blank and a
// version of 1 or more.
const QString kSetupForm = QStringLiteral("TarselPageSetup");
constexpr int kSetupFormVersion = 1;
// Largest paper side or margin accepted from a set-up string, mm: larger is damage.
constexpr double kLargestLength = 10000.0;

// Up to ten significant digits without trailing zeros, so 215.9 mm is written as "215.9".
QString Number(double value)
{
    return QString::number(value, 'g', 10);
}

// Refuses negatives, lengths over kLargestLength, and anything ReadWholeNumber refuses ("",
// "12abc", too large to be finite). On refusal `value` may still hold what was read, so callers
// reset it or ignore it.
bool ReadLength(const QString &text, double &value)
{
    return ReadWholeNumber(text, value) && value >= 0.0 && value <= kLargestLength;
}

} // namespace

QString PrinterSetup::SetupString() const
{
    const QPageSize size = pageLayout.pageSize();
    const QSizeF paper = size.size(QPageSize::Millimeter);
    const QMarginsF margins = pageLayout.margins(QPageLayout::Millimeter);
    // Line breaks are taken out of the name so that it cannot split into further lines that would
    // be read back as keys.
    QString name = printerName;
    name.remove(u'\n');
    name.remove(u'\r');
    QString text;
    text += kSetupForm + u' ' + QString::number(kSetupFormVersion) + u'\n';
    // On reading, the Custom id is skipped in the key search, so a custom paper is restored from
    // width and height.
    text += QStringLiteral("paper=") + QPageSize::key(size.id()) + u'\n';
    text += QStringLiteral("width=") + Number(paper.width()) + u'\n';
    text += QStringLiteral("height=") + Number(paper.height()) + u'\n';
    text += QStringLiteral("orientation=") +
            (pageLayout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                : QStringLiteral("portrait")) +
            u'\n';
    text += QStringLiteral("margins=") + Number(margins.left()) + u',' + Number(margins.top()) +
            u',' + Number(margins.right()) + u',' + Number(margins.bottom()) + u'\n';
    text += QStringLiteral("printer=") + name + u'\n';
    return text;
}

bool PrinterSetup::SetSetupString(const QString &text)
{
    // Splitting at LF and then chopping a trailing CR lets text with CR LF endings read the same.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    const QStringList first = lines.value(0).split(u' ');
    bool versionOk = false;
    const int formVersion = first.value(1).toInt(&versionOk);
    // For example, "TarselPageSetup 1" passes, while "TarselPageSetup 0", "TarselPageSetup 1 x" or
    // a text that starts with a key line return false with nothing changed.
    if (first.size() != 2 || first[0] != kSetupForm || !versionOk || formVersion < 1)
        return false;

    QString paperKey;
    // -1 marks a width or height that was not given or not usable; a custom size needs both above
    // 0.
    double width = -1.0;
    double height = -1.0;
    QPageLayout::Orientation orientation = pageLayout.orientation();
    QMarginsF margins = pageLayout.margins(QPageLayout::Millimeter);
    QString printer = printerName;
    // When a key comes twice, the later line wins. A later bad width or height resets it to -1,
    // but a later bad margins line keeps the earlier good margins.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype equals = lines[i].indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = lines[i].left(equals).trimmed();
        // Only the key is trimmed here; the printer value keeps its blanks as written, while the
        // other values are trimmed where they are used.
        const QString value = lines[i].mid(equals + 1);
        if (key == u"paper") {
            paperKey = value.trimmed();
        } else if (key == u"width") {
            if (!ReadLength(value, width))
                width = -1.0;
        } else if (key == u"height") {
            if (!ReadLength(value, height))
                height = -1.0;
        } else if (key == u"orientation") {
            if (value.trimmed() == u"landscape")
                orientation = QPageLayout::Landscape;
            else if (value.trimmed() == u"portrait")
                orientation = QPageLayout::Portrait;
        } else if (key == u"margins") {
            const QStringList parts = value.split(u',');
            double m[4] = {0, 0, 0, 0};
            // All four parts must be readable lengths, else the margins stay as they were;
            // "10,10,10" is refused.
            bool ok = parts.size() == 4;
            for (int k = 0; ok && k < 4; ++k)
                ok = ReadLength(parts[k], m[k]);
            if (ok)
                margins = QMarginsF(m[0], m[1], m[2], m[3]);
        } else if (key == u"printer") {
            printer = value;
        }
    }

    // An empty or unknown paper key leaves the id at Custom. Then width and height, both above 0,
    // give a custom size in mm; otherwise the current paper stays.
    QPageSize size = pageLayout.pageSize();
    QPageSize::PageSizeId id = QPageSize::Custom;
    for (int k = 0; k <= int(QPageSize::LastPageSize); ++k) {
        if (k != int(QPageSize::Custom) && QPageSize::key(QPageSize::PageSizeId(k)) == paperKey) {
            id = QPageSize::PageSizeId(k);
            break;
        }
    }
    if (id != QPageSize::Custom)
        size = QPageSize(id);
    else if (width > 0.0 && height > 0.0)
        size = QPageSize(QSizeF(width, height), QPageSize::Millimeter);

    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    // Margins the paper cannot take are left at zero rather than refusing the whole set-up.
    layout.setMargins(margins);
    // The layout and printer are assigned only here, after all lines are read.
    pageLayout = layout;
    printerName = printer;
    return true;
}

namespace {

// A length in cm as the sentence shows it: "15.0", "2.55", "21.59".
QString Cm(double value)
{
    return FormatNumber(value, QStringLiteral("#0.0#"));
}

// "The left and right margins (15.0 cm each)" or "(15.0 cm and 1.5 cm)".
QString PairOfMargins(const char *pair, double first, double second)
{
    // The sizes are compared as the text shows them, so two margins that differ only beyond the
    // shown decimals read as "each".
    const QString sizes = Cm(first) == Cm(second) ? Cm(first) + QStringLiteral(" cm each")
                                                  : Cm(first) + QStringLiteral(" cm and ") +
                                                        Cm(second) + QStringLiteral(" cm");
    return QStringLiteral("The ") + QLatin1String(pair) + QStringLiteral(" margins (") + sizes +
           QStringLiteral(")");
}

} // namespace

std::optional<QString> MarginsLeaveNoRoom(const PageMarginsCm &margins, const QPageLayout &page)
{
    // The paper as it lies (landscape swaps the sides), cm.
    const QSizeF paper = page.fullRect(QPageLayout::Millimeter).size() / 10.0;
    // 208 points / 72 × 2.54 ≈ 7.34 cm.
    const double leastCm = kLeastPrintedSidePoints / 72.0 * 2.54;
    const QString least = Cm(leastCm) + QStringLiteral(" cm");
    QStringList sentences;
    // Written so that a margin that is not a number leaves no room either.
    if (!(paper.width() - margins.left - margins.right >= leastCm))
        sentences << PairOfMargins("left and right", margins.left, margins.right) +
                         QStringLiteral(" leave no room on the page (") + Cm(paper.width()) +
                         QStringLiteral(" cm wide): the calculation sheet needs ") + least +
                         QStringLiteral(" between them.");
    if (!(paper.height() - margins.top - margins.bottom >= leastCm))
        sentences << PairOfMargins("top and bottom", margins.top, margins.bottom) +
                         QStringLiteral(" leave no room on the page (") + Cm(paper.height()) +
                         QStringLiteral(" cm high): the calculation sheet needs ") + least +
                         QStringLiteral(" between them.");
    // Nothing when both directions leave at least leastCm; with both lacking room, the two
    // sentences are joined by a blank.
    if (sentences.isEmpty())
        return std::nullopt;
    return sentences.join(QLatin1Char(' '));
}

QString AsCause(const QString &sentence)
{
    // An empty sentence stays empty; "The left ..." becomes "the left ...".
    return sentence.isEmpty() ? sentence : sentence.at(0).toLower() + sentence.mid(1);
}
