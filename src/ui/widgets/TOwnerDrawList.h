// A borderless list box whose items the owner paints: fixed item height, an item index
// that follows the pointer (the hovered item, -1 for none), and the pointer moving over
// it, leaving it and clicking it reported to the owner.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class TCanvas;

class TOwnerDrawList : public QWidget {
    Q_OBJECT
public:
    using TDrawItemHandler = std::function<void(TCanvas &canvas, int index, const QRect &rect)>;

    explicit TOwnerDrawList(QWidget *parent = nullptr);

    void SetDrawItemHandler(TDrawItemHandler handler) { FDrawItem = std::move(handler); }

    [[nodiscard]] const QStringList &Items() const { return FItems; }
    void SetItems(const QStringList &items);
    [[nodiscard]] int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    [[nodiscard]] int ItemIndex() const { return FItemIndex; }
    // Any index outside the items means no item; setting the same index again repaints nothing.
    void SetItemIndex(int index);
    // The item under a point of the list, or -1 for none.
    [[nodiscard]] int IndexAt(QPoint point) const;

signals:
    void mouseMoved(QPoint point);
    void mouseLeft();
    void mouseDown(QMouseEvent *event);
    // A left press and release, both inside the list.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TDrawItemHandler FDrawItem;
    QStringList FItems;
    int FItemHeight = 16;
    int FItemIndex = -1;
    bool FLeftPressed = false;
};
