/*
 * Draws twelve spokes around the centre; while shown, every 80 ms the lit spoke advances by one
 * and the wheel repaints, the others fading with their distance behind it.
 */
#include "ui/kit/ProgressWheel.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
}

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double outer = qMin(width(), height()) / 2.0 - 0.5;
    const double inner = outer * 0.45;
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 2.0 * M_PI * i / kSpokes;
        // Steps since spoke i was lit, 0 to 11; adding kSpokes keeps the remainder non-negative,
        // e.g. step 2, spoke 5 gives 9.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = palette().color(QPalette::WindowText);
        // Opacity falls from 1.0 at age 0 to about 0.27 at age 11.
        c.setAlphaF(1.0 - 0.8 * age / double(kSpokes));
        painter.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF dir(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + dir * inner, centre + dir * outer);
    }
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin.start();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_spin.stop();
}
