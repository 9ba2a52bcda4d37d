// Draws Tarsel's own pictures into data/Resources: the backdrop of the launch and about windows
// (500 x 225), the backdrop of the MU result display (172 x 56) and the sheet logo (32 x 32).
// Build and run once when a picture changes:
//   g++ -std=c++20 -fPIC make_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_pictures
//   QT_QPA_PLATFORM=offscreen ./make_pictures ../Resources
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A beam fanning out from a source point onto a patient outline: the Tarsel mark.
void DrawMark(QPainter &p, const QRectF &box, const QColor &beam, const QColor &line)
{
    const QPointF source(box.center().x(), box.top());
    QPainterPath fan;
    fan.moveTo(source);
    fan.lineTo(box.left() + box.width() * 0.2, box.bottom() - box.height() * 0.25);
    fan.lineTo(box.right() - box.width() * 0.2, box.bottom() - box.height() * 0.25);
    fan.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawPath(fan);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, std::max(1.0, box.width() / 16)));
    p.drawEllipse(QRectF(box.left() + box.width() * 0.08, box.bottom() - box.height() * 0.42,
                         box.width() * 0.84, box.height() * 0.4));
}

QImage Backdrop()
{
    QImage image(500, 225, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Dark band with the name above, the window's own grey below where the messages sit.
    QLinearGradient band(0, 0, 500, 0);
    band.setColorAt(0, QColor(24, 52, 92));
    band.setColorAt(1, QColor(40, 96, 140));
    p.fillRect(0, 0, 500, 108, band);
    p.fillRect(0, 108, 500, 117, QColor(239, 239, 239));
    p.fillRect(0, 106, 500, 2, QColor(255, 176, 64));
    DrawMark(p, QRectF(30, 14, 80, 84), QColor(255, 214, 120, 200), QColor(220, 235, 255));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(128, 30, 260, 48), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tarsel"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRectF(130, 76, 360, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Monitor-unit check calculator"));
    return image;
}

QImage ResultBackdrop()
{
    QImage image(172, 56, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, 56);
    shade.setColorAt(0, QColor(250, 252, 255));
    shade.setColorAt(1, QColor(220, 230, 242));
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(160, 176, 196));
    p.drawRect(0, 0, 171, 55);
    return image;
}

QImage Logo()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 52, 92));
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 6, 6);
    DrawMark(p, QRectF(4, 3, 24, 27), QColor(255, 214, 120), QColor(220, 235, 255));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool ok = Backdrop().save(out.filePath(QStringLiteral("VekBkg500x225.png"))) &&
                    ResultBackdrop().save(out.filePath(QStringLiteral("VekResultBkg172x56.png"))) &&
                    Logo().save(out.filePath(QStringLiteral("VekLogo32x32.png")));
    return ok ? 0 : 1;
}
