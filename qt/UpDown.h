#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

#include "form/form_design.h"

// A pair of arrow buttons, one above the other, that step a position between a minimum and a
// maximum (no wrapping at the ends). It is bound to no other control: whoever shows the
// position listens to clicked().
class UpDown : public QWidget {
    Q_OBJECT

public:
    using Button = ostrivel::UpDownButton;

    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setPosition(int position);
    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    QSize sizeHint() const override { return {17, 26}; }

signals:
    // An arrow or key moved the position; never sent when it stayed at an end.
    void clicked(UpDown::Button button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect buttonRect(Button button) const;
    void step(Button button);
    void repeatStep();

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    std::optional<Button> pressed_;
    // Whether the pointer is over the held arrow: it repeats, and looks pressed, only then.
    bool overPressed_ = false;
    QTimer repeat_;  // steps on while an arrow is held down
};
