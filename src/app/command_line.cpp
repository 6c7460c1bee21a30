#include "app/command_line.h"

#include "platform/local_file_name.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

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

} // namespace

CommandLineRequest readCommandLine(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options options;
    const QString program = QFileInfo(args.value(0, QStringLiteral("graphize-pro"))).fileName();
    auto usageError = [&](const QString& problem) {
        err << program << ": " << problem << '\n'
            << CommandLine::tr("Try '%1 --help' for more information.").arg(program) << '\n';
        err.flush();
        return CommandLineRequest{UsageError, std::nullopt};
    };
    if (!options.parser.parse(args))
        return usageError(options.parser.errorText());
    if (const std::optional<int> status = options.answerInformation(out))
        return {status, std::nullopt};
    const QStringList names = options.parser.positionalArguments();
    if (names.size() > 1)
        return usageError(CommandLine::tr("Only one image can be opened at a time."));
    // An empty name would show the open dialog instead.
    if (names.isEmpty() || names.first().isEmpty())
        return {};
    return {std::nullopt, QFileInfo(names.first()).absoluteFilePath()};
}

std::optional<int> answerInformationRequest(int argc, const char* const* argv) {
    Options options;
    // Qt's own options are still in argv here: they are unknown to this parser, which is no
    // reason not to answer --help.
    options.parser.parse(decodedArguments(argc, argv));
    if (!options.parser.isSet(options.help) && !options.parser.isSet(options.version))
        return std::nullopt;
    // The usage names the program as it was started, which Qt takes from an application
    // object; this one needs no display.
    int count = argc;
    QCoreApplication named(count, const_cast<char**>(argv));
    QTextStream out(stdout);
    return options.answerInformation(out);
}

CommandLineRequest readCommandLine(int argc, const char* const* argv) {
    const QStringList args = decodedArguments(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return readCommandLine(args, out, err);
}
