// Interface texts by key, the current language code and the built-in about texts.
#include "uLocale.h"

#include "JsonFirstNameReader.h"
#include "LanguageCode.h"
#include "ProgramInfo.h"
#include "ReadWholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <array>
#include <optional>
#include <unistd.h>

namespace {
const QString EnglishCode = QStringLiteral("en");

struct LocaleState {
    std::optional<QJsonObject> FCatalog;
    QString FCurrentCode = EnglishCode;
};

LocaleState &State() {
    static LocaleState instance;
    return instance;
}

// The text of key in the table of code, or nothing when there is no such table or the
// table has no text for key. A member that is not a string is not a text.
std::optional<QString> TextInTable(const QJsonObject &catalog, const QString &code, const QString &key) {
    const QJsonValue table = catalog.value(code);
    if (!table.isObject())
        return std::nullopt;
    const QJsonValue text = table.toObject().value(key);
    if (!text.isString())
        return std::nullopt;
    return text.toString();
}

struct AboutLines {
    const char16_t *FCode;
    const char16_t *FAuthor;
    const char16_t *FDonation;
    const char16_t *FTerms;
    const char16_t *FAutoLock;
    const char16_t *FVaultFile;
};

// The English lines come last: they serve every code not listed before them.
constexpr std::array<AboutLines, 7> AboutTexts{{
    {u"ru", u"Автор: Larkmoor Works", u"Донат по желанию: USDT (TRC20)",
     u"Программа распространяется бесплатно и как есть, без гарантий.", u"Автоблокировка: 5 минут.",
     u"Файл хранилища:"},
    {u"de", u"Autor: Larkmoor Works", u"Freiwillige Spende: USDT (TRC20)",
     u"Das Programm wird kostenlos und wie besehen, ohne Gewährleistung bereitgestellt.", u"Auto-Sperre: 5 Minuten.",
     u"Tresordatei:"},
    {u"cn", u"作者: Larkmoor Works", u"自愿捐赠: USDT (TRC20)", u"本程序免费按原样提供，不提供任何保证。",
     u"自动锁定: 5 分钟。", u"保险库文件:"},
    {u"it", u"Autore: Larkmoor Works", u"Donazione facoltativa: USDT (TRC20)",
     u"Il programma e' distribuito gratuitamente e cosi' com'e', senza garanzie.", u"Blocco automatico: 5 minuti.",
     u"File del vault:"},
    {u"esp", u"Autor: Larkmoor Works", u"Donacion opcional: USDT (TRC20)",
     u"El programa se distribuye de forma gratuita y tal cual, sin garantias.", u"Bloqueo automatico: 5 minutos.",
     u"Archivo del vault:"},
    {u"jp", u"作者: Larkmoor Works", u"任意の寄付: USDT (TRC20)",
     u"本プログラムは無料で現状のまま、保証なしで配布されます。", u"自動ロック: 5 分。", u"Vault:"},
    {nullptr, u"Author: Larkmoor Works", u"Optional donation: USDT (TRC20)",
     u"The program is distributed free of charge and as is, without warranties.", u"Auto-lock: 5 minutes.",
     u"Vault file:"},
}};

// True when the file, with its links followed, lies inside the folder or below it.
bool LiesInside(const QString &path, const QString &folder) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(canonicalFolder + u'/');
}

// A catalog outside the program's folder may sit where others can write (three levels up
// may well be /tmp or /home): there it is trusted only when it belongs to this user or to
// root, as the program's own files do.
bool MayServeAsCatalog(const QString &path, const QString &appDir) {
    if (LiesInside(path, appDir))
        return true;
    const uint owner = QFileInfo(path).ownerId();
    return owner == 0 || owner == uint(geteuid());
}

const AboutLines &AboutLinesFor(const QString &code) {
    for (const AboutLines &lines : AboutTexts) {
        if (lines.FCode == nullptr || code == QStringView(lines.FCode))
            return lines;
    }
    return AboutTexts.back();
}
} // namespace

bool LoadLanguageCatalog(const QString &appDir, QString *problem) {
    const QString fileName = QStringLiteral("languages.json");
    // The second candidate is kept as written, without resolving the "..".
    const QStringList candidates{
        appDir + u'/' + fileName,
        appDir + QStringLiteral("/../../../") + fileName,
        appDir + QStringLiteral("/KeyhavenSrc/") + fileName,
    };
    // A skipped candidate leaves no catalog behind, as a failed attempt does.
    State().FCatalog.reset();
    QString firstProblem;
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        QString reason;
        if (!MayServeAsCatalog(path, appDir))
            reason = QStringLiteral("owned by neither this user nor root");
        else if (TryLoadCatalog(path, &reason))
            return true;
        if (firstProblem.isEmpty())
            firstProblem = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    }
    if (problem)
        *problem = firstProblem.isEmpty() ? QStringLiteral("no %1 beside the program").arg(fileName) : firstProblem;
    return false;
}

bool TryLoadCatalog(const QString &path, QString *problem) {
    LocaleState &locale = State();
    locale.FCatalog.reset();
    const auto refuse = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        return false;
    };
    const QFileInfo file(path);
    if (!file.isFile())
        return refuse(QStringLiteral("not a regular file"));
    if (file.size() > MaxCatalogBytes)
        return refuse(QStringLiteral("larger than %1").arg(QLocale::c().formattedDataSize(MaxCatalogBytes, 0)));

    QByteArray bytes = ReadWholeFileOrRaise(path, QStringLiteral("Cannot read %1: %2"), MaxCatalogBytes);

    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const std::optional<QJsonValue> root = JsonFirstNameReader::Parse(QString::fromUtf8(bytes));
    if (!root)
        return refuse(QStringLiteral("not valid JSON"));
    if (!root->isObject())
        return refuse(QStringLiteral("its root is not an object"));
    locale.FCatalog = root->toObject();
    return true;
}

QString LookupText(const QString &key) {
    const LocaleState &locale = State();
    if (!locale.FCatalog)
        return {};
    if (const auto text = TextInTable(*locale.FCatalog, locale.FCurrentCode, key))
        return *text;
    return TextInTable(*locale.FCatalog, EnglishCode, key).value_or(QString());
}

QString LookupTextIn(const QString &code, const QString &key) {
    const LocaleState &locale = State();
    if (!locale.FCatalog)
        return {};
    return TextInTable(*locale.FCatalog, NormalizedLanguageCode(code), key).value_or(QString());
}

QString Translate(const QString &key) {
    const QString text = LookupText(key);
    return text.isEmpty() ? key : text;
}

void SetCurrentLanguage(const QString &code) {
    const QString normalized = NormalizedLanguageCode(code);
    State().FCurrentCode = normalized.isEmpty() ? EnglishCode : normalized;
}

QString CurrentLanguage() {
    return State().FCurrentCode;
}

QString AboutText(const QString &vaultPath) {
    const AboutLines &lines = AboutLinesFor(State().FCurrentCode);
    const QStringList text{
        QStringLiteral("Keyhaven ") + QLatin1StringView(ProgramVersion),
        QString(),
        QString::fromUtf16(lines.FAuthor),
        QString::fromUtf16(lines.FDonation),
        DonationAddress(),
        QString(),
        QString::fromUtf16(lines.FTerms),
        QString(),
        QString::fromUtf16(lines.FAutoLock),
        // The whole path, so that a user can find the file.
        QString::fromUtf16(lines.FVaultFile) + u' ' + vaultPath,
    };
    return text.join(QStringLiteral("\r\n"));
}
