#include "detail/ItemFieldRows.h"

#include "detail/LongTextView.h"
#include "detail/OneTimeCodeView.h"
#include "detail/SelectionCopyFilter.h"
#include "detail/WrapAnywhere.h"
#include "toolkit/LinkLabel.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The filler column takes the width the rows do not need, so that Copy and Reveal stay beside
// the widest value instead of at the pane's far edge.
enum Column { CaptionColumn, ValueColumn, CopyColumn, RevealColumn, FillerColumn, ColumnCount };

// The grid sits in a column whose stretch below it keeps the rows at the top of a taller pane.
// (Aligning the grid itself to the top would size it by its size hint, not by the height its
// wrapped values need at its width, and cut their last lines off.)
QGridLayout* addGrid(QVBoxLayout* column) {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(FillerColumn, 1);
    column->insertLayout(0, grid);
    return grid;
}

QVBoxLayout* makeColumn(QWidget* widget) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    return column;
}

// Read-only text that a click or the keyboard selects; no context menu, whose Copy would skip
// the secret hint.
void makeSelectable(QLabel* label) {
    // A label guesses its text format by default; fixed to plain text, a value such as "<b>x</b>"
    // is shown as typed and not as markup.
    label->setTextFormat(Qt::PlainText);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
}

// A widget added to a visible one is shown later, on its own, and each such show lays the whole
// grid out again: showing an item would cost the square of its rows. Rows added while the
// widget is hidden are shown with it, in one layout.
class HiddenWhileAdding {
public:
    explicit HiddenWhileAdding(QWidget* widget)
        : m_widget(widget), m_wasShown(widget->isVisible()) {
        if (m_wasShown) {
            m_widget->hide();
        }
    }
    HiddenWhileAdding(const HiddenWhileAdding&) = delete;
    HiddenWhileAdding& operator=(const HiddenWhileAdding&) = delete;
    ~HiddenWhileAdding() {
        if (m_wasShown) {
            m_widget->show();
        }
    }

private:
    QWidget* m_widget;
    bool m_wasShown;
};

} // namespace

QString ItemFieldRows::concealedMask() {
    return QString(8, QChar(0x2022));
}

ItemFieldRows::ItemFieldRows(QWidget* parent)
    : QWidget(parent), m_column(makeColumn(this)), m_layout(addGrid(m_column)),
      m_copyFilter(new SelectionCopyFilter(this)) {}

ItemFieldRows::~ItemFieldRows() = default;

bool ItemFieldRows::isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

QUrl ItemFieldRows::webAddressOf(const QString& address) {
    QUrl url(address); // not const: it is moved out
    if (!url.scheme().isEmpty()) {
        return url;
    }
    // Vaults often keep a website without its scheme ("facebook.com"). Such a text is taken as
    // an https address only when it is a host name with a dot (letters, digits, hyphens, no label
    // empty or beginning or ending with a hyphen), optionally followed by a path: nothing else
    // a vault holds turns into a link.
    static const QRegularExpression hostWithPath(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z][A-Za-z0-9-]{0,61}"
        "[A-Za-z0-9](?:/[^\\s]*)?$"));
    if (!hostWithPath.match(address).hasMatch()) {
        return {};
    }
    return QUrl(QStringLiteral("https://") + address);
}

namespace {

// A territory's name in the user's language where the locale data has it, else in English;
// empty for a code that names none.
QString territoryName(const std::string& code) {
    const QLocale::Territory territory = QLocale::codeToTerritory(QString::fromStdString(code));
    if (territory == QLocale::AnyTerritory) {
        return {};
    }
    const QLocale user;
    const QLocale there(user.language(), territory);
    if (there.language() == user.language() && there.territory() == territory) {
        return there.nativeTerritoryName();
    }
    return QLocale::territoryToString(territory);
}

} // namespace

QString ItemFieldRows::shownLabel(const ItemField& field) {
    if (field.kindLabel.empty()) {
        return QString::fromStdString(field.label);
    }
    const QString kind = QCoreApplication::translate("FieldKind", field.kindLabel.c_str());
    return field.kindNumber > 0 ? kind + u' ' + QString::number(field.kindNumber) : kind;
}

QString ItemFieldRows::shownValue(const ItemField& field) {
    QString value = QString::fromStdString(field.value); // not const: it is moved out
    if (field.code.empty()) {
        return value;
    }
    if (field.kind == ItemField::Kind::Menu) {
        return QCoreApplication::translate("MenuChoice", field.value.c_str());
    }
    QString name = territoryName(field.code); // not const: it is moved out
    if (name.isEmpty()) {
        return value;
    }
    const QString code = QString::fromStdString(field.code);
    if (field.kind == ItemField::Kind::Country && value == code) {
        return name;
    }
    if (field.kind == ItemField::Kind::Address && value.endsWith(u'\n' + code)) {
        return value.left(value.size() - code.size()) + name;
    }
    return value;
}

void ItemFieldRows::clear() {
    while (QLayoutItem* entry = m_layout->takeAt(0)) {
        if (QWidget* widget = entry->widget()) {
            // Values (secrets among them) go with their labels at once, not at the next event.
            delete widget;
        }
        delete entry;
    }
    // A grid keeps the rows it once had; a fresh one starts at row 0 again.
    m_column->removeItem(m_layout);
    delete m_layout;
    m_layout = addGrid(m_column);
    m_rows.clear();
    m_paragraphs.clear();
    m_longParagraphs.clear();
    m_itemLinks.clear();
}

bool ItemFieldRows::isEmpty() const {
    return m_rows.isEmpty() && m_paragraphs.isEmpty() && m_longParagraphs.isEmpty() &&
           m_itemLinks.isEmpty();
}

void ItemFieldRows::setSections(const std::vector<ItemSection>& sections,
                                const std::string& itemTitle) {
    const HiddenWhileAdding hidden(this);
    clear();
    m_itemTitle = itemTitle;
    for (const auto& section : sections) {
        if (!section.title.empty()) {
            auto* title = new QLabel(QString::fromUtf8(section.title), this);
            title->setTextFormat(Qt::PlainText);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            // Set apart from the rows above it.
            title->setContentsMargins(
                0, m_layout->count() > 0 ? title->fontMetrics().height() / 2 : 0, 0, 0);
            m_layout->addWidget(title, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
        }
        for (const auto& field : section.fields) {
            addField(field);
        }
    }
}

QLabel* ItemFieldRows::makeValueLabel(const ItemField& field) {
    const QString value = shownValue(field);
    if (field.kind == ItemField::Kind::Concealed) {
        auto* masked = new QLabel(concealedMask(), this);
        masked->setTextFormat(Qt::PlainText);
        masked->setContextMenuPolicy(Qt::NoContextMenu);
        masked->setAccessibleDescription(tr("Concealed; use Reveal to show it"));
        return masked;
    }
    if (const QUrl url = webAddressOf(value);
        field.kind == ItemField::Kind::URL && isWebAddress(url)) {
        auto* link = new LinkLabel(this);
        link->setTextFormat(Qt::RichText);
        // The text shows the address as stored; the link names the address opened.
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(url.toString().toHtmlEscaped(),
                               WrapAnywhere::breakable(value).toHtmlEscaped()));
        link->setWordWrap(true);
        link->setContextMenuPolicy(Qt::NoContextMenu);
        link->setOpenExternalLinks(false);
        link->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard | Qt::LinksAccessibleByMouse |
                                      Qt::TextSelectableByMouse);
        link->setFocusPolicy(Qt::StrongFocus);
        connect(link, &QLabel::linkActivated, this, [this, url] { emit webAddressActivated(url); });
        return link;
    }
    auto* label = new QLabel(WrapAnywhere::breakable(value), this);
    makeSelectable(label);
    return label;
}

void ItemFieldRows::addField(const ItemField& field) {
    const int row = m_layout->rowCount();
    const QString caption = shownLabel(field);
    auto* captionLabel =
        new QLabel(caption.isEmpty() ? QString() : WrapAnywhere::breakable(caption + u':'), this);
    captionLabel->setTextFormat(Qt::PlainText);
    captionLabel->setWordWrap(true);
    // Every part of a row stands at its top, so that the caption and the buttons stay beside the
    // first line of a value that wraps onto many.
    captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_layout->addWidget(captionLabel, row, CaptionColumn);

    QLabel* value = makeValueLabel(field);
    value->setAccessibleName(caption);
    m_copyFilter->watch(value);
    m_layout->addWidget(value, row, ValueColumn);

    // What the buttons hand over; held by their connections, which go with the row.
    const QString copied =
        QString::fromUtf8(applyClipboardFilter(field.value, field.clipboardFilter));
    auto* copy = new QPushButton(tr("Copy"), this);
    copy->setAccessibleName(tr("Copy %1").arg(caption));
    copy->setToolTip(tr("Copy %1 to the clipboard").arg(caption));
    connect(copy, &QPushButton::clicked, this, [this, copied] { emit copyRequested(copied); });
    m_layout->addWidget(copy, row, CopyColumn, Qt::AlignTop);
    // The first line of text level with the buttons' text.
    const int level = std::max(0, (copy->sizeHint().height() - value->fontMetrics().height()) / 2);
    captionLabel->setContentsMargins(0, level, 0, 0);
    value->setContentsMargins(0, level, 0, 0);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Row added{value, copy, nullptr};
    if (field.kind == ItemField::Kind::Concealed) {
        const QString revealed = QString::fromUtf8(field.value);
        auto* reveal = new QPushButton(tr("Reveal"), this);
        reveal->setAccessibleName(tr("Reveal %1").arg(caption));
        reveal->setToolTip(tr("Show %1 in clear text").arg(caption));
        connect(reveal, &QPushButton::clicked, this,
                [this, revealed, reveal] { emit revealRequested(revealed, reveal); });
        m_layout->addWidget(reveal, row, RevealColumn, Qt::AlignTop);
        added.reveal = reveal;
    }
    m_rows.append(added);
    if (field.oneTimePassword) {
        addOneTimeCode(field);
    }
}

void ItemFieldRows::addOneTimeCode(const ItemField& field) {
    auto* code = new OneTimeCodeView(field.value, m_itemTitle, this);
    connect(code, &OneTimeCodeView::copyRequested, this,
            [this](const QString& digits, std::chrono::milliseconds lifetime) {
                emit codeCopyRequested(digits, lifetime);
            });
    m_layout->addWidget(code, m_layout->rowCount(), ValueColumn, 1, ColumnCount - ValueColumn);
}

void ItemFieldRows::addParagraph(const QString& caption, const QString& text) {
    const HiddenWhileAdding hidden(this);
    auto* captionLabel = new QLabel(WrapAnywhere::breakable(caption + u':'), this);
    captionLabel->setTextFormat(Qt::PlainText);
    captionLabel->setWordWrap(true);
    m_layout->addWidget(captionLabel, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
    if (text.size() > LongTextView::shortestText) {
        auto* view = new LongTextView(this);
        view->setAccessibleName(caption);
        m_copyFilter->watch(view);
        m_layout->addWidget(view, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
        m_longParagraphs.append(view);
        view->showText(text);
        return;
    }
    auto* paragraph = new QLabel(WrapAnywhere::breakable(text), this);
    makeSelectable(paragraph);
    paragraph->setAccessibleName(caption);
    paragraph->setFocusPolicy(Qt::StrongFocus);
    m_copyFilter->watch(paragraph);
    m_layout->addWidget(paragraph, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
    m_paragraphs.append(paragraph);
}

void ItemFieldRows::addItemLinks(const QString& caption, const QList<ItemLink>& links) {
    auto* captionLabel = new QLabel(caption + u':', this);
    captionLabel->setTextFormat(Qt::PlainText);
    m_layout->addWidget(captionLabel, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
    for (const ItemLink& entry : links) {
        auto* link = new LinkLabel(this);
        link->setTextFormat(Qt::RichText);
        // The href is only a token: activation hands the identifier over, never a URL.
        link->setText(QStringLiteral("<a href=\"item\">%1</a>").arg(entry.title.toHtmlEscaped()));
        link->setAccessibleName(entry.title);
        link->setContextMenuPolicy(Qt::NoContextMenu);
        link->setOpenExternalLinks(false);
        link->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard | Qt::LinksAccessibleByMouse);
        link->setFocusPolicy(Qt::StrongFocus);
        const QString identifier = entry.identifier;
        connect(link, &QLabel::linkActivated, this,
                [this, identifier] { emit itemLinkActivated(identifier); });
        m_layout->addWidget(link, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
        m_itemLinks.append(link);
    }
}

QList<QLabel*> ItemFieldRows::itemLinkLabels() const {
    QList<QLabel*> labels;
    for (const auto& link : m_itemLinks) {
        labels.append(link);
    }
    return labels;
}

QList<LongTextView*> ItemFieldRows::longParagraphViews() const {
    QList<LongTextView*> views;
    for (const auto& view : m_longParagraphs) {
        views.append(view);
    }
    return views;
}

QList<QLabel*> ItemFieldRows::valueLabels() const {
    QList<QLabel*> labels;
    for (const auto& row : m_rows) {
        labels.append(row.value);
    }
    return labels;
}

QAbstractButton* ItemFieldRows::copyButton(int row) const {
    // An index out of range gives null, and so does a button that has been deleted.
    return row >= 0 && row < m_rows.size() ? m_rows[row].copy.data() : nullptr;
}

QAbstractButton* ItemFieldRows::revealButton(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].reveal.data() : nullptr;
}

QList<QLabel*> ItemFieldRows::paragraphLabels() const {
    QList<QLabel*> labels;
    for (const auto& paragraph : m_paragraphs) {
        labels.append(paragraph);
    }
    return labels;
}
