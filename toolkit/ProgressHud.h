#pragma once

#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QProgressBar;
class QPropertyAnimation;

// A progress overlay: a rounded translucent panel with a label (and, unless in text mode, a busy
// indicator), centred over its parent widget, which it follows when the parent is resized. It
// lets mouse events through to what lies below.
//
// Shown and hidden with a fade (QGraphicsOpacityEffect animated over fadeMilliseconds) or at
// once. After hiding it stays a child of its parent, hidden, and can be shown again. Its
// accessible name is its label text, and showing it raises a QAccessible::Alert event so that
// screen readers announce the text.
class ProgressHud : public QWidget {
    Q_OBJECT

public:
    enum class Mode {
        Indeterminate, // a busy indicator above the label
        Text,          // the label alone
    };

    static constexpr int fadeMilliseconds = 200;

    // Creates an overlay over `parent` (a child of it, owned by it) and shows it.
    static ProgressHud* showHUDAddedTo(QWidget* parent, bool animated);

    // A hidden overlay over `parent`, in Indeterminate mode with an empty label.
    explicit ProgressHud(QWidget* parent);
    ~ProgressHud() override;

    ProgressHud(const ProgressHud&) = delete;
    ProgressHud& operator=(const ProgressHud&) = delete;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QString labelText() const;
    void setLabelText(const QString& text);
    // A smaller second line under the label; none while empty. Screen readers get it as the
    // overlay's accessible description.
    QString detailsLabelText() const;
    void setDetailsLabelText(const QString& text);

    // Shows the overlay on top of its siblings, fading in when `animated`. Showing it while it
    // fades out turns the fade around.
    void showAnimated(bool animated);
    // Hides the overlay, once faded out when `animated`.
    void hideAnimated(bool animated);

    // The current opacity of the fade, from 0 (invisible) to 1.
    double opacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeTo(double opacity);
    void recentre();

    QLabel* m_label;
    QLabel* m_detailsLabel;
    QProgressBar* m_indicator;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_fade;
    Mode m_mode = Mode::Indeterminate;
    bool m_hiding = false;
};
