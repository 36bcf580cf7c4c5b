// Interface texts by key, the current language code and the built-in about texts.
#include "uLocale.h"

#include "JsonFirstNameReader.h"
#include "LanguageCode.h"
#include "ReadWholeFile.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QStringList>
#include <array>
#include <optional>

namespace {
const QString EnglishCode = QStringLiteral("en");

struct LocaleState {
    std::optional<QJsonObject> catalog;
    QString currentCode = EnglishCode;
};

LocaleState &state() {
    static LocaleState instance;
    return instance;
}

// The text of key in the table of code, or nothing when there is no such table or the
// table has no text for key. A member that is not a string is not a text.
std::optional<QString> textInTable(const QJsonObject &catalog, const QString &code, const QString &key) {
    const QJsonValue table = catalog.value(code);
    if (!table.isObject())
        return std::nullopt;
    const QJsonValue text = table.toObject().value(key);
    if (!text.isString())
        return std::nullopt;
    return text.toString();
}

struct AboutLines {
    const char16_t *code;
    const char16_t *author;
    const char16_t *donation;
    const char16_t *terms;
    const char16_t *autoLock;
    const char16_t *vaultFile;
};

// The English lines come last: they serve every code not listed before them.
constexpr std::array<AboutLines, 7> AboutTexts{{
    {u"ru", u"Автор: Larkmoor Works", u"Донат по желанию: USDT (TRC20)",
     u"Программа распространяется бесплатно и как есть, без гарантий.", u"Автоблокировка: 5 минут.",
     u"Файл хранилища: vault.dat"},
    {u"de", u"Autor: Larkmoor Works", u"Freiwillige Spende: USDT (TRC20)",
     u"Das Programm wird kostenlos und wie besehen, ohne Gewährleistung bereitgestellt.", u"Auto-Sperre: 5 Minuten.",
     u"Tresordatei: vault.dat"},
    {u"cn", u"作者: Larkmoor Works", u"自愿捐赠: USDT (TRC20)", u"本程序免费按原样提供，不提供任何保证。",
     u"自动锁定: 5 分钟。", u"保险库文件: vault.dat"},
    {u"it", u"Autore: Larkmoor Works", u"Donazione facoltativa: USDT (TRC20)",
     u"Il programma e' distribuito gratuitamente e cosi' com'e', senza garanzie.", u"Blocco automatico: 5 minuti.",
     u"File del vault: vault.dat"},
    {u"esp", u"Autor: Larkmoor Works", u"Donacion opcional: USDT (TRC20)",
     u"El programa se distribuye de forma gratuita y tal cual, sin garantias.", u"Bloqueo automatico: 5 minutos.",
     u"Archivo del vault: vault.dat"},
    {u"jp", u"作者: Larkmoor Works", u"任意の寄付: USDT (TRC20)",
     u"本プログラムは無料で現状のまま、保証なしで配布されます。", u"自動ロック: 5 分。", u"Vault: vault.dat"},
    {nullptr, u"Author: Larkmoor Works", u"Optional donation: USDT (TRC20)",
     u"The program is distributed free of charge and as is, without warranties.", u"Auto-lock: 5 minutes.",
     u"Vault file: vault.dat"},
}};

const AboutLines &aboutLinesFor(const QString &code) {
    for (const AboutLines &lines : AboutTexts) {
        if (lines.code == nullptr || code == QStringView(lines.code))
            return lines;
    }
    return AboutTexts.back();
}
} // namespace

bool LoadLanguageCatalog(const QString &appDir) {
    const QString fileName = QStringLiteral("languages.json");
    // The second candidate is kept as written, without resolving the "..".
    const QStringList candidates{
        appDir + u'/' + fileName,
        appDir + QStringLiteral("/../../../") + fileName,
        appDir + QStringLiteral("/KeyhavenSrc/") + fileName,
    };
    for (const QString &path : candidates) {
        if (TryLoadCatalog(path))
            return true;
    }
    return false;
}

bool TryLoadCatalog(const QString &path) {
    LocaleState &locale = state();
    locale.catalog.reset();
    if (!QFileInfo(path).isFile())
        return false;

    QByteArray bytes = ReadWholeFileOrRaise(path, QStringLiteral("Cannot read %1: %2"));

    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const std::optional<QJsonValue> root = JsonFirstNameReader::parse(QString::fromUtf8(bytes));
    if (!root || !root->isObject())
        return false;
    locale.catalog = root->toObject();
    return true;
}

QString LookupText(const QString &key) {
    const LocaleState &locale = state();
    if (!locale.catalog)
        return {};
    if (const auto text = textInTable(*locale.catalog, locale.currentCode, key))
        return *text;
    return textInTable(*locale.catalog, EnglishCode, key).value_or(QString());
}

QString Translate(const QString &key) {
    const QString text = LookupText(key);
    return text.isEmpty() ? key : text;
}

void SetCurrentLanguage(const QString &code) {
    const QString normalized = NormalizedLanguageCode(code);
    state().currentCode = normalized.isEmpty() ? EnglishCode : normalized;
}

QString CurrentLanguage() {
    return state().currentCode;
}

QString AboutText() {
    const AboutLines &lines = aboutLinesFor(state().currentCode);
    const QStringList text{
        QStringLiteral("Keyhaven"),          QString(),         QString::fromUtf16(lines.author),
        QString::fromUtf16(lines.donation),  DonationAddress(), QString(),
        QString::fromUtf16(lines.terms),     QString(),         QString::fromUtf16(lines.autoLock),
        QString::fromUtf16(lines.vaultFile),
    };
    return text.join(QStringLiteral("\r\n"));
}
