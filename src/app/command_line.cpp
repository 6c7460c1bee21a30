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

} // namespace

CommandLineRequest readCommandLine(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(CommandLine::tr("Turns a picture of a graph into numbers."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  CommandLine::tr("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     CommandLine::tr("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("image"),
        CommandLine::tr("An image file to open at start (BMP, DIB, PCX, TIFF, TARGA, GIF, JPEG "
                        "or PNG). Give a name that starts with '-' after \"--\"."),
        QStringLiteral("[image]"));

    const QString program = QFileInfo(args.value(0, QStringLiteral("graphize-pro"))).fileName();
    auto usageError = [&](const QString& problem) {
        err << program << ": " << problem << '\n'
            << CommandLine::tr("Try '%1 --help' for more information.").arg(program) << '\n';
        err.flush();
        return CommandLineRequest{UsageError, std::nullopt};
    };
    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        out << parser.helpText();
        out.flush();
        return {0, std::nullopt};
    }
    if (parser.isSet(version)) {
        out << "Graphize-Pro " << GRAPHIZE_VERSION << '\n';
        out.flush();
        return {0, std::nullopt};
    }
    const QStringList names = parser.positionalArguments();
    if (names.size() > 1)
        return usageError(CommandLine::tr("Only one image can be opened at a time."));
    // An empty name would show the open dialog instead.
    if (names.isEmpty() || names.first().isEmpty())
        return {};
    return {std::nullopt, QFileInfo(names.first()).absoluteFilePath()};
}

CommandLineRequest readCommandLine(int argc, const char* const* argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << platform::DecodeFileName(QByteArray(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return readCommandLine(args, out, err);
}
