// A settings file at the 1 MB the program still reads and writes, less the room the keys a save
// adds take: loading it, the 25 key lookups of a start,
// and the 25 writes and the atomic save of "&Save". Two shapes: blank lines after the program's
// keys (the costliest per byte before the index), and a file full of other entries.
#include "platform/ini_file.h"
#include "../tests/support/settings_keys.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace {

using testing::ProgramKeys;

// Argument 0: the program's sections first, then blank lines. Argument 1: each program section
// followed by its share of other keys, so every lookup and every added key has company.
QByteArray settingsText(int shape) {
    QByteArray text;
    const char* section = "";
    for (const auto& [name, key] : ProgramKeys) {
        if (qstrcmp(section, name) != 0) {
            section = name;
            text += QByteArray("[") + name + "]\r\n";
            if (shape == 1) {
                for (int i = 0; i < 9000; ++i)
                    text +=
                        "Other" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
            }
        }
        text += QByteArray(key) + "=1\r\n";
    }
    // A save adds 8 keys: the file it writes stays within what the next start reads.
    constexpr qsizetype RoomForAddedKeys = 4096;
    const qsizetype filler = platform::IniFile::MaxFileSize - RoomForAddedKeys - text.size();
    if (shape == 0)
        text += QByteArray(filler, '\n');
    else
        text += "; " + QByteArray(std::max<qsizetype>(filler - 4, 0), 'x') + "\r\n";
    return text.left(platform::IniFile::MaxFileSize - RoomForAddedKeys);
}

void BM_CoreLoadSettingsFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graphize.ini"));
    QFile file(path);
    const QByteArray text = settingsText(int(state.range(0)));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    file.close();
    for (auto _ : state) {
        const platform::IniFile ini = platform::IniFile::load(path);
        benchmark::DoNotOptimize(ini.readInt("Options", "Zoom", 0));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_CoreLoadSettingsFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CoreReadProgramKeys(benchmark::State& state) {
    const platform::IniFile ini = platform::IniFile::fromBytes(settingsText(int(state.range(0))));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& [section, key] : ProgramKeys)
            sum += ini.readInt(section, key, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CoreReadProgramKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// "&Save": the 25 keys written into the loaded file (8 of them new) and the file replaced.
void BM_CoreWriteAndSaveSettings(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graphize.ini"));
    const platform::IniFile loaded =
        platform::IniFile::fromBytes(settingsText(int(state.range(0))));
    for (auto _ : state) {
        platform::IniFile ini = loaded;
        int i = 0;
        for (const auto& [section, key] : ProgramKeys) {
            const QByteArray name = ++i % 3 == 0 ? QByteArray(key) + "New" : QByteArray(key);
            ini.writeString(section, name, QByteArray::number(i * 1000));
        }
        if (!ini.save(path)) {
            state.SkipWithError("cannot save the settings file");
            return;
        }
    }
}
BENCHMARK(BM_CoreWriteAndSaveSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
