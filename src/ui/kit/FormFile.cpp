/*
 * Parses a tab-separated form description into a FormFile of ControlSpec rows, refusing any
 * malformed cell with a FormError that names the file and line. Read splits the text into lines,
 * skips blank and '#' lines, demands the exact header first, then hands each data line to Row. Row
 * checks and converts the cells in column order, remembering every name and each container's page
 * count, so a row can only name a parent read above it. ReadForm loads the file within size limits
 * and passes its UTF-8 text to ParseForm.
 */
#include "ui/kit/FormFile.h"

#include <QRegularExpression>
#include <QSet>
#include <limits>

namespace {

// The header row must equal this list exactly, in this order; Row reads cells by their index in
// it, name as 0 through events as 20.
const QStringList kColumns = {
    QStringLiteral("name"),    QStringLiteral("kind"),       QStringLiteral("parent"),
    QStringLiteral("page"),    QStringLiteral("left"),       QStringLiteral("top"),
    QStringLiteral("width"),   QStringLiteral("height"),     QStringLiteral("tab"),
    QStringLiteral("size"),    QStringLiteral("bold"),       QStringLiteral("text"),
    QStringLiteral("items"),   QStringLiteral("selected"),   QStringLiteral("help"),
    QStringLiteral("visible"), QStringLiteral("background"), QStringLiteral("align"),
    QStringLiteral("filter"),  QStringLiteral("flag"),       QStringLiteral("events"),
};

const QHash<QString, ControlKind> &KindsByName()
{
    static const QHash<QString, ControlKind> kinds = {
        {QStringLiteral("GroupBox"), ControlKind::GroupBox},
        {QStringLiteral("TabPanel"), ControlKind::TabPanel},
        {QStringLiteral("PopupMenu"), ControlKind::PopupMenu},
        {QStringLiteral("Label"), ControlKind::Label},
        {QStringLiteral("TextField"), ControlKind::TextField},
        {QStringLiteral("CheckBox"), ControlKind::CheckBox},
        {QStringLiteral("RadioButton"), ControlKind::RadioButton},
        {QStringLiteral("PushButton"), ControlKind::PushButton},
        {QStringLiteral("BevelButton"), ControlKind::BevelButton},
        {QStringLiteral("Canvas"), ControlKind::Canvas},
        {QStringLiteral("UpDownArrows"), ControlKind::UpDownArrows},
        {QStringLiteral("PopupArrow"), ControlKind::PopupArrow},
        {QStringLiteral("ListBox"), ControlKind::ListBox},
        {QStringLiteral("ProgressWheel"), ControlKind::ProgressWheel},
        {QStringLiteral("Timer"), ControlKind::Timer},
        {QStringLiteral("PagePanel"), ControlKind::PagePanel},
        {QStringLiteral("TextArea"), ControlKind::TextArea},
        {QStringLiteral("ImageWell"), ControlKind::ImageWell},
        {QStringLiteral("MaskedField"), ControlKind::MaskedField},
        {QStringLiteral("Slider"), ControlKind::Slider},
        {QStringLiteral("TreeList"), ControlKind::TreeList},
    };
    return kinds;
}

// The reader of one file: every refusal names the file and the line.
class Reader
{
public:
    Reader(const QString &file, const QHash<QString, bool *> &flags) : m_file(file), m_flags(flags)
    {
    }

    FormFile Read(const QString &text);

private:
    [[noreturn]] void Fail(const QString &reason) const
    {
        // While a line is being read the message starts with file:line; once m_line is back to 0
        // only the file is named.
        const QString where = m_line > 0 ? QStringLiteral("%1:%2").arg(m_file).arg(m_line) : m_file;
        throw FormError((where + QStringLiteral(": ") + reason).toStdString());
    }
    int Number(const QString &column, const QString &text) const;
    bool Flag01(const QString &column, const QString &text) const;
    QString Unescape(const QString &text) const;
    QStringList SplitItems(const QString &text) const;
    ControlSpec Row(const QStringList &cells);

    QString m_file;
    const QHash<QString, bool *> &m_flags;
    int m_line = 0;
    FormFile m_form;
    QHash<QString, int> m_pagesOfContainer; // container name -> its pages (0 for a group box)
    QHash<QString, int> m_pageOfControl;    // every control read so far -> its page
};

int Reader::Number(const QString &column, const QString &text) const
{
    bool ok = false;
    // toInt fails on an empty cell, on anything that is not an integer and on a value outside the
    // int range, and each of these becomes a refusal.
    const int value = text.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("%1 \"%2\" is not a whole number").arg(column, text));
    return value;
}

bool Reader::Flag01(const QString &column, const QString &text) const
{
    // Only the exact strings 1 and 0 pass; true, yes or an empty cell are refused.
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    Fail(QStringLiteral("%1 \"%2\" must be 0 or 1").arg(column, text));
}

QString Reader::Unescape(const QString &text) const
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == text.size())
            Fail(QStringLiteral("a text ends with a lone \\"));
        // Only t, n, | and a backslash may follow a backslash: t and n become a tab and a newline,
        // the other two stand for themselves.
        switch (text[i].unicode()) {
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case '|':
        case '\\':
            out += text[i];
            break;
        default:
            Fail(QStringLiteral("unknown escape \\%1").arg(text[i]));
        }
    }
    return out;
}

QStringList Reader::SplitItems(const QString &text) const
{
    QStringList items;
    // An empty cell means no items at all, not one empty item.
    if (text.isEmpty())
        return items;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape pair is copied whole so an escaped bar does not split the item; Unescape
        // resolves it later. A backslash at the very end is copied alone and refused by Unescape.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (text[i] == QLatin1Char('|')) {
            items << Unescape(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    items << Unescape(current);
    return items;
}

ControlSpec Reader::Row(const QStringList &cells)
{
    auto cell = [&](int column) { return cells[column]; };
    ControlSpec row;
    row.line = m_line;
    row.name = cell(0);
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(row.name).hasMatch())
        Fail(QStringLiteral("\"%1\" is not a control name").arg(row.name));
    // m_pageOfControl holds every name read so far, so it also serves as the duplicate check.
    if (m_pageOfControl.contains(row.name))
        Fail(QStringLiteral("duplicate control name %1").arg(row.name));

    const auto kind = KindsByName().constFind(cell(1));
    if (kind == KindsByName().constEnd())
        Fail(QStringLiteral("%1: unknown kind \"%2\"").arg(row.name, cell(1)));
    row.kind = *kind;

    row.page = Number(QStringLiteral("page"), cell(3));
    // The word window in the parent cell puts the control directly on the window, which has only
    // page 0.
    if (cell(2) != QLatin1String("window")) {
        row.parent = cell(2);
        // Only group boxes, tab panels and page panels read earlier are in m_pagesOfContainer, so
        // a parent must be a container and appear above its children.
        if (!m_pagesOfContainer.contains(row.parent))
            Fail(QStringLiteral("%1: unknown parent %2 (a group box, tab or page panel above)")
                     .arg(row.name, row.parent));
        // A tab or page panel's child names one of its pages; any other child lies on its
        // parent's page.
        const int pages = m_pagesOfContainer.value(row.parent);
        // A panel with three items takes pages 1 to 3; a count of 0 (a group box, or a panel with
        // no items) requires the child to share its parent's page.
        const bool fits = pages > 0 ? row.page >= 1 && row.page <= pages
                                    : row.page == m_pageOfControl.value(row.parent);
        if (!fits)
            Fail(QStringLiteral("%1: parent %2 has no page %3")
                     .arg(row.name, row.parent)
                     .arg(row.page));
    } else if (row.page != 0) {
        Fail(QStringLiteral("%1: the window has no page %2").arg(row.name).arg(row.page));
    }

    const int left = Number(QStringLiteral("left"), cell(4));
    const int top = Number(QStringLiteral("top"), cell(5));
    const int width = Number(QStringLiteral("width"), cell(6));
    const int height = Number(QStringLiteral("height"), cell(7));
    if (width < 0 || height < 0)
        Fail(QStringLiteral("%1: negative size").arg(row.name));
    // A rectangle works out its right and bottom pixel as (left + width) - 1 in int: both the
    // sum and the pixel must lie in the int range, or the edge would wrap round to the other
    // side of the window.
    const auto fits = [](int origin, int extent) {
        const qint64 end = qint64(origin) + extent;
        // Example: left 2147483000 with width 1000 sums past the int maximum and is refused; left
        // at the int minimum with width 0 puts the last pixel below the minimum and is refused
        // too.
        return end <= std::numeric_limits<int>::max() && end - 1 >= std::numeric_limits<int>::min();
    };
    if (!fits(left, width) || !fits(top, height))
        Fail(QStringLiteral("%1: rectangle %2, %3, %4 x %5 reaches past the pixel range")
                 .arg(row.name)
                 .arg(left)
                 .arg(top)
                 .arg(width)
                 .arg(height));
    row.rect = QRect(left, top, width, height);
    row.tabOrder = Number(QStringLiteral("tab"), cell(8));
    // A - becomes -1, which leaves the font alone; def becomes 0, the application's size; a number
    // must be above 0.
    if (cell(9) == QLatin1String("-"))
        row.textSize = -1;
    else if (cell(9) == QLatin1String("def"))
        row.textSize = 0;
    else if ((row.textSize = Number(QStringLiteral("size"), cell(9))) <= 0)
        Fail(QStringLiteral("%1: text size %2 must be above 0").arg(row.name).arg(row.textSize));
    row.bold = Flag01(QStringLiteral("bold"), cell(10));
    row.text = Unescape(cell(11));
    row.items = SplitItems(cell(12));
    row.selected = Number(QStringLiteral("selected"), cell(13));
    // Selected runs from -1 to the last item, so three items allow -1 to 2; with no items only -1
    // and 0 pass.
    if (row.selected < -1 || row.selected >= std::max<qsizetype>(1, row.items.size()))
        Fail(QStringLiteral("%1: selected item %2 does not exist").arg(row.name).arg(row.selected));
    row.help = Unescape(cell(14));
    row.visible = Flag01(QStringLiteral("visible"), cell(15));

    // An empty background cell leaves the colour invalid, which the builder reads as no colour.
    if (!cell(16).isEmpty()) {
        static const QRegularExpression rgb(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!rgb.match(cell(16)).hasMatch())
            Fail(QStringLiteral("%1: background \"%2\" is not #rrggbb").arg(row.name, cell(16)));
        row.background = QColor(cell(16));
    }

    static const QHash<QString, Qt::Alignment> alignments = {
        {QStringLiteral("left"), Qt::AlignLeft},
        {QStringLiteral("center"), Qt::AlignHCenter},
        {QStringLiteral("right"), Qt::AlignRight},
    };
    // The empty string is not in this table, so the align cell must always be filled, even for
    // controls with no text.
    if (!alignments.contains(cell(17)))
        Fail(QStringLiteral("%1: unknown alignment \"%2\"").arg(row.name, cell(17)));
    row.alignment = alignments.value(cell(17));

    static const QHash<QString, TextField::KeyFilter> filters = {
        {QString(), TextField::KeyFilter::None},
        {QStringLiteral("unsigned"), TextField::KeyFilter::Unsigned},
        {QStringLiteral("signed"), TextField::KeyFilter::Signed},
    };
    // An empty filter cell is the None filter; any other filter is allowed only on TextField and
    // MaskedField rows.
    if (!filters.contains(cell(18)))
        Fail(QStringLiteral("%1: unknown key filter \"%2\"").arg(row.name, cell(18)));
    row.keyFilter = filters.value(cell(18));
    if (row.keyFilter != TextField::KeyFilter::None && row.kind != ControlKind::TextField &&
        row.kind != ControlKind::MaskedField)
        Fail(QStringLiteral("%1: only a text field has a key filter").arg(row.name));

    row.flagName = cell(19);
    if (!row.flagName.isEmpty()) {
        // The flag's pointer comes from the caller's table and is stored in the row; a name the
        // table lacks is refused.
        row.userEditFlag = m_flags.value(row.flagName);
        if (!row.userEditFlag)
            Fail(QStringLiteral("%1: unknown user-edit flag %2").arg(row.name, row.flagName));
    }

    if (!cell(20).isEmpty()) {
        // Events are split on commas; each must look like an identifier and appear once, so
        // "Click,,Change" or "Click,Click" is refused.
        row.events = cell(20).split(QLatin1Char(','));
        QSet<QString> seen;
        seen.reserve(row.events.size());
        for (const QString &event : row.events) {
            if (!identifier.match(event).hasMatch() || seen.contains(event))
                Fail(QStringLiteral("%1: bad event list \"%2\"").arg(row.name, cell(20)));
            seen.insert(event);
        }
    }

    // The row is entered only after every check has passed; containers also record their page
    // count so later rows may name them as parent.
    m_pageOfControl.insert(row.name, row.page);
    if (row.kind == ControlKind::GroupBox)
        m_pagesOfContainer.insert(row.name, 0);
    else if (row.kind == ControlKind::TabPanel || row.kind == ControlKind::PagePanel)
        m_pagesOfContainer.insert(row.name, int(row.items.size()));
    return row;
}

FormFile Reader::Read(const QString &text)
{
    m_form.name = m_file;
    // Splitting on newlines and chopping a trailing carriage return reads both LF and CRLF text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = false;
    for (int i = 0; i < lines.size(); ++i) {
        m_line = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A comment needs # in the very first column; blank and comment lines may also come before
        // the header.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!header) {
            if (cells != kColumns)
                Fail(QStringLiteral("the header row must name the columns %1")
                         .arg(kColumns.join(QLatin1Char(' '))));
            header = true;
            continue;
        }
        if (cells.size() != kColumns.size())
            Fail(QStringLiteral("%1 columns, expected %2").arg(cells.size()).arg(kColumns.size()));
        m_form.rows.push_back(Row(cells));
    }
    m_line = 0;
    if (!header)
        Fail(QStringLiteral("no header row"));
    return m_form;
}

} // namespace

const ControlSpec *FormFile::Find(const QString &control) const
{
    // A linear scan answering the first match; the reader refuses duplicate names, so within a
    // parsed form it is the only one.
    for (const ControlSpec &row : rows)
        if (row.name == control)
            return &row;
    return nullptr;
}

FormFile ParseForm(const QString &name, const QString &text, const QHash<QString, bool *> &flags)
{
    // A fresh Reader per call, so no names or containers carry over between forms.
    return Reader(name, flags).Read(text);
}

FormFile ReadForm(const QString &path, const QHash<QString, bool *> &flags)
{
    QByteArray bytes;
    QString error;
    // The read is bounded by kFormFileLimits; each failing outcome becomes a FormError naming the
    // path, and the bytes read are decoded as UTF-8.
    switch (ReadFileWithin(path, kFormFileLimits, bytes, error)) {
    case FileReadResult::kRead:
        break;
    case FileReadResult::kUnreadable:
        throw FormError(
            (path + QStringLiteral(": cannot be read (") + error + QLatin1Char(')')).toStdString());
    case FileReadResult::kTooLarge:
    case FileReadResult::kNotAFile:
        throw FormError((path + QStringLiteral(": ") + error).toStdString());
    }
    return ParseForm(path, QString::fromUtf8(bytes), flags);
}
