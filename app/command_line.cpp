#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/identity.h"

namespace suchi::app {
namespace {

// Messages follow the locale's language as the C library picks it for messages: the first of
// LC_ALL, LC_MESSAGES and LANG that is set.
bool japaneseMessages() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

struct Texts {
  const char* help;
  const char* unknownOption;  // %1: the option as given
  const char* badValue;       // %1: the parser's own explanation
  const char* unexpectedArgument;
};

const Texts kEnglish = {
    "Usage: suchi [options]\n"
    "Solves systems of linear equations and inverts matrices, on screens in Japanese.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "Without options the program opens its selection screen \"数値計算\".\n"
    "Qt's standard options (such as -platform or -style) are accepted as well.\n"
    "See suchi(1).\n",
    "suchi: unknown option '%1'\n",
    "suchi: %1\n",
    "suchi: unexpected argument '%1'\n",
};

const Texts kJapanese = {
    "使い方: suchi [オプション]\n"
    "連立一次方程式を解き、逆行列を計算します。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     この説明を表示して終了します。\n"
    "  -v, --version  バージョン情報を表示して終了します。\n"
    "\n"
    "オプションを付けずに起動すると、選択画面「数値計算」が開きます。\n"
    "Qt の標準のオプション（-platform、-style など）も使えます。\n"
    "詳しくは suchi(1) を参照してください。\n",
    "suchi: '%1' というオプションはありません\n",
    "suchi: オプションの指定が正しくありません（%1）\n",
    "suchi: 引数 '%1' は使えません\n",
};

void print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// The options that QGuiApplication and QApplication take out of the arguments themselves, so
// that a desktop's launcher or a user can pass them as to any Qt program.
void acceptQtOptions(QCommandLineParser& parser) {
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle", "session", "display", "geometry", "title", "name", "visual",
        "style", "stylesheet", "qmljsdebugger"})
    parser.addOption(
        QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
    parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
}

// The argument in which the parser found the unknown option `name`, as the user wrote it.
QString asWritten(const QStringList& arguments, const QString& name) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    QString a = arguments[i];
    if (!a.startsWith(QChar('-'))) continue;
    QString bare = a;
    while (bare.startsWith(QChar('-'))) bare.remove(0, 1);
    if (bare.section(QChar('='), 0, 0) == name) return a;
  }
  return name;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const Texts& texts = japaneseMessages() ? kJapanese : kEnglish;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // Qt's options are single-dash words ("-platform"), not bundles of letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  acceptQtOptions(parser);

  QString refusal;
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    refusal =
        unknown.isEmpty()
            ? QString::fromUtf8(texts.badValue).arg(parser.errorText())
            : QString::fromUtf8(texts.unknownOption).arg(asWritten(arguments, unknown.front()));
  } else if (parser.isSet(help)) {
    print(stdout, QString::fromUtf8(texts.help));
    return 0;
  } else if (parser.isSet(version)) {
    print(stdout, QStringLiteral("suchi %1\n").arg(QString::fromLatin1(programVersion())));
    return 0;
  } else if (!parser.positionalArguments().isEmpty()) {
    refusal = QString::fromUtf8(texts.unexpectedArgument).arg(parser.positionalArguments().front());
  } else {
    return std::nullopt;
  }
  print(stderr, refusal + QChar('\n') + QString::fromUtf8(texts.help));
  return 2;
}

}  // namespace suchi::app
