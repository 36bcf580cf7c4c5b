// A container panel that knows its alignment in its parent, paints its own colour
// (unless it shows its parent's background) and may carry a raised outer bevel.
// An aligned panel follows its parent's size: client fills it, top and bottom span its
// width at their own height, left and right span its height at their own width. It
// follows on its parent's resize events, which a hidden parent only delivers once it is
// shown; a layout pass that runs earlier calls Realign first.
#pragma once

#include <QColor>
#include <QWidget>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    [[nodiscard]] TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    // Places the panel in its parent by its alignment now.
    void Realign();

    [[nodiscard]] QColor Color() const { return FColor; }
    void SetColor(const QColor &color);

    // While true the panel paints nothing of its own colour and its parent shows through.
    [[nodiscard]] bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool parentBackground);

    [[nodiscard]] bool BevelRaised() const { return FBevelRaised; }
    void SetBevelRaised(bool raised);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void WatchParent();

    TAlign FAlign = TAlign::alNone;
    QColor FColor;
    bool FParentBackground = true;
    bool FBevelRaised = true;
    QWidget *FWatchedParent = nullptr;
};
