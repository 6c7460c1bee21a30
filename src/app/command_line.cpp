#include "app/command_line.h"

#include "platform/local_file_name.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The context of the command line's texts for translators.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// The exit status for a command line that cannot be followed, as other command-line programs
// give it.
constexpr int UsageError = 2;

// The program's options and its one argument.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            CommandLine::tr("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               CommandLine::tr("Show the program's version and exit.")};

    Options() {
        parser.setApplicationDescription(
            CommandLine::tr("Turns a picture of a graph into numbers."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            QStringLiteral("image"),
            CommandLine::tr("An image file to open at start (BMP, DIB, PCX, TIFF, TARGA, GIF, "
                            "JPEG, PNG or a page of a PDF document). Give a name that starts "
                            "with '-' after \"--\"."),
            QStringLiteral("[image]"));
    }

    // Prints the usage or the version when asked for: their exit status, else nothing.
    std::optional<int> answerInformation(QTextStream& out) {
        if (parser.isSet(help)) {
            out << parser.helpText();
            out.flush();
            return 0;
        }
        if (parser.isSet(version)) {
            out << "Graphize-Pro " << GRAPHIZE_VERSION << '\n';
            out.flush();
            return 0;
        }
        return std::nullopt;
    }
};

QStringList decodedArguments(int argc, const char* const* argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << platform::DecodeFileName(QByteArray(argv[i]));
    return args;
}

// The options QApplication takes out of the command line for itself (its own, the X platform's
// and the widgets'), with one dash or two; those in the first list take the next argument as
// their value, "-style=fusion" is written in one. They are still there when the command line is
// read, before the application is made.
const QStringList QtOptionsWithValue{QStringLiteral("platform"),
                                     QStringLiteral("platformpluginpath"),
                                     QStringLiteral("platformtheme"),
                                     QStringLiteral("plugin"),
                                     QStringLiteral("qwindowgeometry"),
                                     QStringLiteral("geometry"),
                                     QStringLiteral("qwindowicon"),
                                     QStringLiteral("icon"),
                                     QStringLiteral("qwindowtitle"),
                                     QStringLiteral("title"),
                                     QStringLiteral("session"),
                                     QStringLiteral("display"),
                                     QStringLiteral("name"),
                                     QStringLiteral("visual"),
                                     QStringLiteral("style"),
                                     QStringLiteral("stylesheet")};
const QStringList QtFlags{QStringLiteral("reverse"), QStringLiteral("testability"),
                          QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                          QStringLiteral("dograb")};
const QStringList QtOptionsJoined{QStringLiteral("style="), QStringLiteral("stylesheet="),
                                  QStringLiteral("qmljsdebugger=")};

// args without Qt's options; everything after "--" is the program's.
QStringList withoutQtOptions(const QStringList& args) {
    QStringList kept;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (i == 0 || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            kept << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            kept << args.mid(i);
            break;
        }
        const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        if (QtOptionsWithValue.contains(name) && i + 1 < args.size())
            ++i;
        else if (!QtFlags.contains(name) &&
                 std::none_of(QtOptionsJoined.begin(), QtOptionsJoined.end(),
                              [&name](const QString& joined) { return name.startsWith(joined); }))
            kept << arg;
    }
    return kept;
}

} // namespace

CommandLineRequest readCommandLine(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options options;
    const QString program = QFileInfo(args.value(0, QStringLiteral("graphize-pro"))).fileName();
    const QStringList ours = withoutQtOptions(args);
    auto usageError = [&](const QString& problem) {
        err << program << ": " << problem << '\n'
            << CommandLine::tr("Try '%1 --help' for more information.").arg(program) << '\n';
        err.flush();
        return CommandLineRequest{UsageError, std::nullopt};
    };
    const bool parsed = options.parser.parse(ours);
    // --help and --version are answered whatever else the command line holds.
    if (const std::optional<int> status = options.answerInformation(out))
        return {status, std::nullopt};
    if (!parsed)
        return usageError(options.parser.errorText());
    const QStringList names = options.parser.positionalArguments();
    if (names.size() > 1)
        return usageError(CommandLine::tr("Only one image can be opened at a time."));
    // An empty name would show the open dialog instead.
    if (names.isEmpty() || names.first().isEmpty())
        return {};
    return {std::nullopt, QFileInfo(names.first()).absoluteFilePath()};
}

CommandLineRequest readCommandLine(int argc, const char* const* argv) {
    const QStringList args = decodedArguments(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The usage names the program as it was started, which Qt takes from an application
    // object; this one needs no display. It gets a copy of argv: it may take arguments out.
    Options asked;
    asked.parser.parse(withoutQtOptions(args));
    std::vector<char*> copy;
    for (int i = 0; i < argc; ++i)
        copy.push_back(const_cast<char*>(argv[i]));
    int count = argc;
    std::optional<QCoreApplication> named;
    if ((asked.parser.isSet(asked.help) || asked.parser.isSet(asked.version)) &&
        QCoreApplication::instance() == nullptr)
        named.emplace(count, copy.data());
    return readCommandLine(args, out, err);
}
