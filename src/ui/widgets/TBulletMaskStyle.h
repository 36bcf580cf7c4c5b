// The look of a masked field: every character shows as the bullet U+2022 at once, never
// the platform's own mask character and never the last character typed.
#pragma once

#include <QProxyStyle>

class TBulletMaskStyle : public QProxyStyle {
    Q_OBJECT
public:
    // One instance serves every masked field; it lives as long as the application.
    [[nodiscard]] static TBulletMaskStyle *Instance();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    TBulletMaskStyle() = default;
};
