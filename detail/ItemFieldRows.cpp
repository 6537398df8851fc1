#include "detail/ItemFieldRows.h"

#include "detail/SelectionCopyFilter.h"
#include "toolkit/LinkLabel.h"

#include <QFont>
#include <QGridLayout>
#include <QPushButton>

namespace {

enum Column { CaptionColumn, ValueColumn, CopyColumn, RevealColumn, ColumnCount };

// Read-only text that a click or the keyboard selects; no context menu, whose Copy would skip
// the secret hint.
void makeSelectable(QLabel* label) {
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
    : QWidget(parent), m_layout(new QGridLayout(this)),
      m_copyFilter(new SelectionCopyFilter(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setColumnStretch(ValueColumn, 1);
    // The rows keep their height at the top of a taller pane.
    m_layout->setAlignment(Qt::AlignTop);
}

ItemFieldRows::~ItemFieldRows() = default;

bool ItemFieldRows::isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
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
    delete m_layout;
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setColumnStretch(ValueColumn, 1);
    m_layout->setAlignment(Qt::AlignTop);
    m_rows.clear();
    m_paragraphs.clear();
}

bool ItemFieldRows::isEmpty() const {
    return m_rows.isEmpty() && m_paragraphs.isEmpty();
}

void ItemFieldRows::setSections(const std::vector<ItemSection>& sections) {
    const HiddenWhileAdding hidden(this);
    clear();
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
    const QString value = QString::fromUtf8(field.value);
    if (field.kind == ItemField::Kind::Concealed) {
        auto* masked = new QLabel(concealedMask(), this);
        masked->setTextFormat(Qt::PlainText);
        masked->setContextMenuPolicy(Qt::NoContextMenu);
        masked->setAccessibleDescription(tr("Concealed; use Reveal to show it"));
        return masked;
    }
    if (field.kind == ItemField::Kind::URL && isWebAddress(QUrl(value))) {
        auto* link = new LinkLabel(this);
        link->setTextFormat(Qt::RichText);
        link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(value.toHtmlEscaped()));
        link->setContextMenuPolicy(Qt::NoContextMenu);
        link->setOpenExternalLinks(false);
        link->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard | Qt::LinksAccessibleByMouse |
                                      Qt::TextSelectableByMouse);
        link->setFocusPolicy(Qt::StrongFocus);
        const QUrl url(value);
        connect(link, &QLabel::linkActivated, this, [this, url] { emit webAddressActivated(url); });
        return link;
    }
    auto* label = new QLabel(value, this);
    makeSelectable(label);
    return label;
}

void ItemFieldRows::addField(const ItemField& field) {
    const int row = m_layout->rowCount();
    const QString caption = QString::fromUtf8(field.label);
    auto* captionLabel = new QLabel(caption.isEmpty() ? QString() : caption + u':', this);
    captionLabel->setTextFormat(Qt::PlainText);
    // A caption beside several lines (an address) stands at their top.
    const bool multiline = field.value.find('\n') != std::string::npos;
    captionLabel->setAlignment(Qt::AlignLeft | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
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
    m_layout->addWidget(copy, row, CopyColumn);

    Row added{value, copy, nullptr};
    if (field.kind == ItemField::Kind::Concealed) {
        const QString revealed = QString::fromUtf8(field.value);
        auto* reveal = new QPushButton(tr("Reveal"), this);
        reveal->setAccessibleName(tr("Reveal %1").arg(caption));
        reveal->setToolTip(tr("Show %1 in clear text").arg(caption));
        connect(reveal, &QPushButton::clicked, this,
                [this, revealed, reveal] { emit revealRequested(revealed, reveal); });
        m_layout->addWidget(reveal, row, RevealColumn);
        added.reveal = reveal;
    }
    m_rows.append(added);
}

void ItemFieldRows::addParagraph(const QString& caption, const QString& text) {
    const HiddenWhileAdding hidden(this);
    auto* captionLabel = new QLabel(caption + u':', this);
    captionLabel->setTextFormat(Qt::PlainText);
    m_layout->addWidget(captionLabel, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
    auto* paragraph = new QLabel(text, this);
    makeSelectable(paragraph);
    paragraph->setAccessibleName(caption);
    paragraph->setFocusPolicy(Qt::StrongFocus);
    m_copyFilter->watch(paragraph);
    m_layout->addWidget(paragraph, m_layout->rowCount(), CaptionColumn, 1, ColumnCount);
    m_paragraphs.append(paragraph);
}

QList<QLabel*> ItemFieldRows::valueLabels() const {
    QList<QLabel*> labels;
    for (const auto& row : m_rows) {
        labels.append(row.value);
    }
    return labels;
}

QAbstractButton* ItemFieldRows::copyButton(int row) const {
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
