/*
 * Turns an item type's text into a translated plural name and a small icon. A type is looked up in
 * the type table, its icon name is matched against a fixed list of drawings, and the resulting
 * kind selects both a colour and a set of painter calls. Icons are painted on first request and
 * cached by kind, so types of the same kind share one QIcon. A type the table does not know gives
 * an empty name and the plain grey drawing.
 */
#include "app/ItemTypeAppearance.h"

#include "content/ItemTypes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include <QColor>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

using Kind = ItemTypeAppearance::Kind;

// The drawings by the icon names of the type table.
constexpr std::array<std::pair<std::string_view, Kind>, 13> drawings{{
    {"login", Kind::Login},
    {"note", Kind::Note},
    {"credit-card", Kind::CreditCard},
    {"identity", Kind::Identity},
    {"password", Kind::Password},
    {"license", Kind::License},
    {"folder", Kind::Folder},
    {"bank-account", Kind::BankAccount},
    {"identity-card", Kind::IdentityCard},
    {"membership", Kind::Membership},
    {"network", Kind::Network},
    {"email", Kind::Email},
    {otherIconName, Kind::Other},
}};

// There is no default case, so a compiler can warn when a new Kind has no colour. Other leaves the
// switch and ends at the grey below.
QColor colourOf(Kind kind) {
    switch (kind) {
    case Kind::Login:
        return {0x2f, 0x6f, 0xb5};
    case Kind::Note:
        return {0xc8, 0x9b, 0x1e};
    case Kind::CreditCard:
        return {0x2e, 0x8b, 0x57};
    case Kind::Identity:
        return {0x7b, 0x4f, 0xa8};
    case Kind::Password:
        return {0x4a, 0x55, 0x68};
    case Kind::License:
        return {0xb5, 0x4a, 0x2f};
    case Kind::Folder:
        return {0x5a, 0x8f, 0xc8};
    case Kind::BankAccount:
        return {0x1f, 0x7a, 0x7a};
    case Kind::IdentityCard:
        return {0x8a, 0x5a, 0x3c};
    case Kind::Membership:
        return {0xc0, 0x3c, 0x6c};
    case Kind::Network:
        return {0x3c, 0x6e, 0x3c};
    case Kind::Email:
        return {0x3a, 0x5f, 0x9f};
    case Kind::Other:
        break;
    }
    return {0x80, 0x80, 0x80};
}

// One drawing on a 16 by 16 grid, in the kind's colour: filled shapes, white details.
void paint(QPainter& painter, Kind kind) {
    const QColor colour = colourOf(kind);
    // Pen and brush are set here first, so nothing carries over from the painter's earlier state.
    // Without a pen the filled shapes keep exactly the size given; an outline would widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The width is in grid units and grows with the painter's scale: 1.2 pixels at size 16, 3.6 at
    // size 48.
    const QPen detail(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case Kind::Login: { // a key
        painter.drawEllipse(QPointF(5, 8), 4, 4);
        painter.drawRect(QRectF(8, 7, 7, 2));
        painter.drawRect(QRectF(12, 9, 1.5, 3));
        painter.drawRect(QRectF(14, 9, 1, 2));
        // Later shapes cover earlier ones, so the hole must come after the key's head. It is
        // painted white, not cut out, and stays white on a dark background.
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(4.5, 8), 1.5, 1.5);
        break;
    }
    case Kind::Note: { // a page with lines
        painter.drawRoundedRect(QRectF(3, 1, 10, 14), 1.5, 1.5);
        painter.setPen(detail);
        for (qreal y : {5.0, 8.0, 11.0}) {
            painter.drawLine(QPointF(5.5, y), QPointF(10.5, y));
        }
        break;
    }
    case Kind::CreditCard: { // a card with its magnetic stripe
        painter.drawRoundedRect(QRectF(1, 3, 14, 10), 1.5, 1.5);
        painter.setBrush(QColor(0x20, 0x20, 0x20));
        painter.drawRect(QRectF(1, 5, 14, 2));
        painter.setPen(detail);
        painter.drawLine(QPointF(3.5, 10.5), QPointF(8, 10.5));
        break;
    }
    case Kind::Identity: { // a head and shoulders
        painter.drawEllipse(QPointF(8, 5), 3, 3);
        QPainterPath shoulders;
        shoulders.moveTo(2, 15);
        // Both control points lie at y 9, but the curve only rises to y 10.5 in the middle, (15 +
        // 3*9 + 3*9 + 15) / 8. That leaves a gap of 2.5 below the head, which ends at y 8.
        shoulders.cubicTo(2, 9, 14, 9, 14, 15);
        shoulders.closeSubpath();
        painter.drawPath(shoulders);
        break;
    }
    case Kind::Password: { // a field of dots
        painter.drawRoundedRect(QRectF(1, 4, 14, 8), 2, 2);
        painter.setBrush(Qt::white);
        for (qreal x : {4.5, 8.0, 11.5}) {
            painter.drawEllipse(QPointF(x, 8), 1.3, 1.3);
        }
        break;
    }
    case Kind::License: { // a certificate with its seal
        painter.drawRoundedRect(QRectF(2, 2, 12, 10), 1, 1);
        // The seal reaches down to y 15, three units below the page's edge at 12. It has the
        // page's colour, so the two merge into one outline.
        painter.drawEllipse(QPointF(11, 12), 3, 3);
        painter.setPen(detail);
        painter.drawLine(QPointF(4.5, 5), QPointF(11.5, 5));
        painter.drawLine(QPointF(4.5, 8), QPointF(8, 8));
        break;
    }
    case Kind::Folder: { // a folder with its tab
        QPainterPath folder;
        folder.moveTo(1, 4);
        folder.lineTo(6, 4);
        folder.lineTo(7.5, 5.5);
        folder.lineTo(15, 5.5);
        folder.lineTo(15, 14);
        folder.lineTo(1, 14);
        folder.closeSubpath();
        painter.drawPath(folder);
        break;
    }
    case Kind::BankAccount: { // a bank: roof, columns, base
        QPainterPath roof;
        roof.moveTo(1, 6);
        roof.lineTo(8, 1.5);
        roof.lineTo(15, 6);
        roof.closeSubpath();
        painter.drawPath(roof);
        // Each column is 3 wide with a gap of 1 to the next. They run from y 7 to 12, which leaves
        // one unit free below the roof and one above the base.
        for (qreal x : {2.5, 6.5, 10.5}) {
            painter.drawRect(QRectF(x, 7, 3, 5));
        }
        painter.drawRect(QRectF(1, 13, 14, 2));
        break;
    }
    case Kind::IdentityCard: { // a card with a portrait and lines
        painter.drawRoundedRect(QRectF(1, 3, 14, 10), 1.5, 1.5);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(5, 7), 1.8, 1.8);
        painter.drawRect(QRectF(2.5, 9.5, 5, 2));
        painter.setPen(detail);
        painter.drawLine(QPointF(9, 6.5), QPointF(13, 6.5));
        painter.drawLine(QPointF(9, 9.5), QPointF(13, 9.5));
        break;
    }
    case Kind::Membership: { // a star
        QPainterPath star;
        for (int point = 0; point < 10; ++point) {
            const qreal radius = point % 2 == 0 ? 7.0 : 3.0;
            // Ten corners in steps of 36 degrees, alternating between the outer and the inner
            // radius. The start at -90 degrees points up because y grows downwards: corner 0 lies
            // at (8, 1.5), corner 5 at (8, 11.5).
            const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
            const QPointF at(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
            // The first corner has to open the path; a lineTo there would draw an edge from the
            // origin.
            point == 0 ? star.moveTo(at) : star.lineTo(at);
        }
        star.closeSubpath();
        painter.drawPath(star);
        break;
    }
    case Kind::Network: { // a box with two antennas
        painter.drawRoundedRect(QRectF(1, 9, 14, 6), 1.5, 1.5);
        painter.drawRect(QRectF(3.5, 2, 1.5, 7));
        painter.drawRect(QRectF(11, 2, 1.5, 7));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(4.5, 12), 1, 1);
        painter.drawEllipse(QPointF(7.5, 12), 1, 1);
        break;
    }
    case Kind::Email: { // an envelope
        painter.drawRoundedRect(QRectF(1, 3, 14, 10), 1, 1);
        painter.setPen(detail);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(2, 4.5), QPointF(8, 9), QPointF(14, 4.5)}));
        break;
    }
    case Kind::Other: { // a plain rounded square
        painter.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
        break;
    }
    }
}

} // namespace

QString ItemTypeAppearance::friendlyName(std::string_view type) {
    const ItemType* known = findItemType(type);
    // Translated at each call and not stored, so the name follows the translators installed at
    // that moment.
    return known != nullptr
               ? QCoreApplication::translate(itemTypeTranslationContext, known->pluralName)
               : QString();
}

ItemTypeAppearance::Kind ItemTypeAppearance::kindOf(std::string_view type) {
    const ItemType* known = findItemType(type);
    // An unknown type borrows the fallback's icon name and then takes the same search as a known
    // one.
    const std::string_view iconName = known != nullptr ? known->iconName : otherIconName;
    for (const auto& [name, kind] : drawings) {
        if (name == iconName) {
            return kind;
        }
    }
    // Reached when the type table names an icon that has no drawing in the list.
    return Kind::Other;
}

QIcon ItemTypeAppearance::icon(std::string_view type) {
    const Kind kind = kindOf(type);
    auto found = m_icons.find(kind);
    if (found == m_icons.end()) {
        // emplace returns the iterator and a success flag; the iterator is used, so the new entry
        // needs no second lookup.
        found = m_icons.emplace(kind, draw(kind)).first;
    }
    return found->second;
}

QIcon ItemTypeAppearance::draw(Kind kind) {
    QIcon icon;
    // Each size is painted from the shapes, not scaled from another pixmap, so edges stay sharp at
    // all four.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap's content is undefined, so it must be cleared before the shapes go on.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 16 unit grid to the pixmap: 24 / 16.0 gives 1.5. With integer division it would
        // be 1 and the drawing would fill only part of the pixmap.
        painter.scale(size / 16.0, size / 16.0);
        paint(painter, kind);
        // Painting has to be finished before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
