/*
 * Steps a number by one from mouse presses and the arrow keys, and paints the two arrows through
 * the widget's style. The press and key handlers and the repeat timer all go through step(), the
 * one place that emits clicked(). A press records the held arrow in pressed_ and starts the timer;
 * releasing the button or disabling the widget ends both.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(&repeat_, &QTimer::timeout, this, &UpDown::repeatStep);
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // std::clamp needs its low bound not above its high one, so a reversed range collapses onto
    // the minimum: (5, 3) becomes 5 to 5.
    maximum_ = std::max(minimum, maximum);
    setPosition(position_);
}

// Out-of-range values are clamped, and clicked() is not emitted, so a listener may call this
// without setting off another signal.
void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    update();
}

QRect UpDown::buttonRect(Button button) const {
    const int half = height() / 2;
    // The lower arrow takes the odd row: a height of 25 gives 12 rows above and 13 below.
    return button == Button::Up ? QRect(0, 0, width(), half)
                                : QRect(0, half, width(), height() - half);
}

void UpDown::step(Button button) {
    const int next = button == Button::Up ? position_ + 1 : position_ - 1;
    if (next < minimum_ || next > maximum_) {
        return;
    }
    position_ = next;
    emit clicked(button);
}

void UpDown::repeatStep() {
    // Each press starts the timer at the longer first delay; the first tick shortens it. A held
    // arrow steps at about 0, 400, 500 and 600 ms.
    repeat_.setInterval(kRepeatMs);
    if (pressed_ && overPressed_ && isEnabled()) {
        step(*pressed_);
    }
}

void UpDown::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    for (const Button button : {Button::Up, Button::Down}) {
        QStyleOptionButton bevel;
        bevel.initFrom(this);
        bevel.rect = buttonRect(button);
        // An empty pressed_ equals neither button, so both are drawn raised.
        const bool sunken = pressed_ == button && overPressed_;
        bevel.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &bevel, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = buttonRect(button).adjusted(2, 2, -2, -2);
        const auto kind =
            button == Button::Up ? QStyle::PE_IndicatorSpinUp : QStyle::PE_IndicatorSpinDown;
        style()->drawPrimitive(kind, &arrow, &painter, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ =
        buttonRect(Button::Up).contains(event->position().toPoint()) ? Button::Up : Button::Down;
    overPressed_ = true;
    step(*pressed_);
    repeat_.start(kFirstRepeatMs);
    update();
}

void UpDown::mouseMoveEvent(QMouseEvent* event) {
    // Held off the arrow it pauses, and goes on when the pointer comes back.
    if (pressed_) {
        const bool over = buttonRect(*pressed_).contains(event->position().toPoint());
        if (over != overPressed_) {
            overPressed_ = over;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_.reset();
        repeat_.stop();
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            step(Button::Up);
            break;
        case Qt::Key_Down:
            step(Button::Down);
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

void UpDown::changeEvent(QEvent* event) {
    // Disabled while an arrow is held: it must not step on by itself.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // A disabled widget receives no mouse events, so the release that normally clears this
        // state may not arrive.
        pressed_.reset();
        repeat_.stop();
    }
    QWidget::changeEvent(event);
}
