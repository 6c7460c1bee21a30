/*
 * Drives one scanner through the SANE C interface: opens it by name, reads and changes its options
 * as text, and scans one picture. Options are looked up by name on each use, and setting() and
 * setValue() share find() and the same tests for what can be handled. scan() starts frames, feeds
 * the bytes read to an assembler until the last frame, and takes the finished image from it.
 * Failures are thrown as errors; a scan that is cancelled or finds no paper returns nothing
 * instead.
 */
#include "platform/sane_device.h"

#include "platform/sane_image_assembler.h"
#include "platform/sane_reader_threads.h"

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
constexpr double MetresPerInch = 0.0254;

QString unitText(SANE_Unit unit) {
    switch (unit) {
    case SANE_UNIT_PIXEL:
        return QStringLiteral("pixel");
    case SANE_UNIT_BIT:
        return QStringLiteral("bit");
    case SANE_UNIT_MM:
        return QStringLiteral("mm");
    case SANE_UNIT_DPI:
        return QStringLiteral("dpi");
    case SANE_UNIT_PERCENT:
        return QStringLiteral("%");
    case SANE_UNIT_MICROSECOND:
        return QStringLiteral("us");
    default:
        return {};
    }
}

// Fixed values carry 16 bits after the point: the word 98304 is 1.5. Other types hold the number
// itself.
double wordValue(SANE_Word word, SANE_Value_Type type) {
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

QString numberText(double value) {
    // Ten digits hold any 32-bit integer in full; the default six would turn 1234567 into
    // 1.23457e+06.
    return QString::number(value, 'g', 10);
}

// The size is in bytes, so an option holding an array of words fails the test, as do buttons and
// groups, which have no value.
bool singleValue(const SANE_Option_Descriptor& d) {
    switch (d.type) {
    case SANE_TYPE_BOOL:
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED:
        return d.size == SANE_Int(sizeof(SANE_Word));
    case SANE_TYPE_STRING:
        return d.size > 0;
    default:
        return false;
    }
}

std::optional<bool> boolFromText(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == u"yes" || t == u"true" || t == u"1")
        return true;
    if (t == u"no" || t == u"false" || t == u"0")
        return false;
    return std::nullopt;
}

// Ends the device's scan when a scan leaves its scope, however it leaves, once the backend's
// reader threads may be cancelled safely.
class ScanEnd {
public:
    ScanEnd(const SaneApi& sane, SANE_Handle handle, SaneReaderThreads& readers)
        : sane_(sane), handle_(handle), readers_(readers) {}
    // The wait must come before the cancel, and both run on a normal return, an early one and an
    // exception alike.
    ~ScanEnd() {
        readers_.waitUntilIdle();
        sane_.cancel(handle_);
    }
    ScanEnd(const ScanEnd&) = delete;
    ScanEnd& operator=(const ScanEnd&) = delete;

private:
    const SaneApi& sane_;
    SANE_Handle handle_;
    SaneReaderThreads& readers_;
};

} // namespace

SaneDevice::SaneDevice(const SaneLibrary& library, const QString& name)
    : library_(library), sane_(library.api()), name_(name) {
    // Tested before the first call into the library. If the constructor throws here or below, the
    // destructor does not run, so a handle that was never opened is not closed.
    if (!library.isAvailable())
        throw RuntimeError(ScannerErrorNumber, library.loadError());
    const SANE_Status status = sane_.open(name.toUtf8().constData(), &handle_);
    if (status != SANE_STATUS_GOOD)
        throw library.failure(QStringLiteral("The scanner %1 could not be opened").arg(name),
                              status);
}

SaneDevice::~SaneDevice() {
    sane_.close(handle_);
}

SaneDevice::Option SaneDevice::find(const QString& name) const {
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included, so the named ones run from 1 to count
    // - 1.
    if (sane_.control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
        SANE_STATUS_GOOD)
        return {};
    const QByteArray wanted = name.toUtf8();
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_.get_option_descriptor(handle_, i);
        if (d && d->name && wanted == d->name)
            return {i, d};
    }
    // The empty result has a null descriptor, which callers must test before they use it.
    return {};
}

QString SaneDevice::valueText(const Option& option) const {
    const SANE_Option_Descriptor& d = *option.descriptor;
    if (!(d.cap & SANE_CAP_SOFT_DETECT) || !singleValue(d))
        return {};
    // One byte more than the option's size, zeroed, keeps a string terminated even if the backend
    // fills its whole size. The minimum leaves room for a word.
    QByteArray buffer(qMax<qsizetype>(d.size, sizeof(SANE_Word)) + 1, '\0');
    if (sane_.control_option(handle_, option.index, SANE_ACTION_GET_VALUE, buffer.data(),
                             nullptr) != SANE_STATUS_GOOD)
        return {};
    if (d.type == SANE_TYPE_STRING)
        return QString::fromUtf8(buffer.constData());
    SANE_Word word;
    // Copied out because a byte buffer promises no alignment for a word.
    std::memcpy(&word, buffer.constData(), sizeof word);
    if (d.type == SANE_TYPE_BOOL)
        return word ? QStringLiteral("yes") : QStringLiteral("no");
    return numberText(wordValue(word, d.type));
}

std::optional<SaneSetting> SaneDevice::setting(const QString& name) const {
    const Option option = find(name);
    if (!option.descriptor)
        return std::nullopt;
    const SANE_Option_Descriptor& d = *option.descriptor;
    // An inactive option is reported like one that does not exist, since it has no meaning under
    // the current settings.
    if (!SANE_OPTION_IS_ACTIVE(d.cap) || !singleValue(d))
        return std::nullopt;

    SaneSetting s;
    s.name = name;
    s.title = QString::fromUtf8(d.title ? d.title : d.name);
    s.unit = unitText(d.unit);
    s.value = valueText(option);
    s.settable = SANE_OPTION_IS_SETTABLE(d.cap);
    if (d.type == SANE_TYPE_BOOL) {
        s.choices = {QStringLiteral("yes"), QStringLiteral("no")};
    } else if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST && d.constraint.string_list) {
        // The list ends with a null pointer.
        for (const SANE_String_Const* item = d.constraint.string_list; *item; ++item)
            s.choices << QString::fromUtf8(*item);
    } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list) {
        const SANE_Word* list = d.constraint.word_list;
        // The first word is the count, so the values start at index 1.
        for (SANE_Word i = 1; i <= list[0]; ++i)
            s.choices << numberText(wordValue(list[i], d.type));
    } else if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        s.isRange = true;
        s.minimum = wordValue(d.constraint.range->min, d.type);
        s.maximum = wordValue(d.constraint.range->max, d.type);
        s.step = wordValue(d.constraint.range->quant, d.type);
    }
    return s;
}

// Converts the text to the option's own type and sends it. Unlike setting(), it throws for an
// unknown or inactive option.
void SaneDevice::setValue(const QString& name, const QString& text) {
    const Option option = find(name);
    if (!option.descriptor)
        throw RuntimeError(ScannerErrorNumber,
                           QStringLiteral("The scanner has no setting \"%1\".").arg(name));
    const SANE_Option_Descriptor& d = *option.descriptor;
    if (!SANE_OPTION_IS_ACTIVE(d.cap) || !SANE_OPTION_IS_SETTABLE(d.cap) || !singleValue(d))
        throw RuntimeError(
            ScannerErrorNumber,
            QStringLiteral("The scanner setting \"%1\" cannot be changed now.").arg(name));

    // Made once for the three checks below. Passing both texts in one arg() call keeps a "%2"
    // typed by the user from being replaced.
    const RuntimeError badValue(
        ScannerErrorNumber,
        QStringLiteral("\"%1\" is not a value for the scanner setting \"%2\".").arg(text, name));
    QByteArray buffer;
    if (d.type == SANE_TYPE_STRING) {
        buffer = text.toUtf8();
        // Counted in UTF-8 bytes with one kept for the terminator: an option of size 8 takes at
        // most 7 bytes.
        if (buffer.size() >= d.size)
            throw badValue;
        // The backend may read the whole declared size, so the rest is filled with zeros.
        buffer.resize(d.size, '\0');
    } else {
        SANE_Word word = 0;
        if (d.type == SANE_TYPE_BOOL) {
            const std::optional<bool> on = boolFromText(text);
            if (!on)
                throw badValue;
            word = *on ? SANE_TRUE : SANE_FALSE;
        } else {
            bool ok = false;
            const double number = text.trimmed().toDouble(&ok);
            // A fixed value has 16 bits before the point.
            const double limit =
                d.type == SANE_TYPE_FIXED ? 32767.0 : double(std::numeric_limits<SANE_Word>::max());
            if (!ok || !std::isfinite(number) || std::abs(number) > limit)
                throw badValue;
            // A fixed 1.5 is sent as 98304; for an integer option "2.6" is rounded to 3.
            word = d.type == SANE_TYPE_FIXED ? SANE_Word(std::lround(number * 65536.0))
                                             : SANE_Word(std::lround(number));
        }
        buffer.resize(sizeof word);
        std::memcpy(buffer.data(), &word, sizeof word);
    }
    // No info pointer is passed, so a value the backend adjusts still counts as success; setting()
    // shows what it holds now.
    const SANE_Status status =
        sane_.control_option(handle_, option.index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
    if (status != SANE_STATUS_GOOD)
        throw library_.failure(QStringLiteral("The scanner refused %1 \"%2\"").arg(name, text),
                               status);
}

std::optional<QImage> SaneDevice::scan(const SaneProgress& progress) {
    // Without a callback the scan simply goes on; a callback stops it by returning false.
    const auto goOn = [&](qint64 done, qint64 total) { return !progress || progress(done, total); };
    // Read before the scan starts, for the image's resolution at the end.
    const std::optional<SaneSetting> resolution = setting(QStringLiteral("resolution"));

    // Must be declared before the ScanEnd that refers to it: locals are destroyed in reverse
    // order, so it is still there for the last wait.
    SaneReaderThreads readers;
    // Set up before the first start, so a start that fails is followed by a cancel too.
    ScanEnd end(sane_, handle_, readers);
    SaneImageAssembler assembler;
    std::vector<SANE_Byte> buffer(ReadChunk);
    // Bytes of the finished frames, so the progress does not fall back to zero with each colour.
    qint64 doneBefore = 0;
    for (;;) {
        // Each pass takes one frame; a picture sent as separate colours needs several starts.
        SANE_Status status = sane_.start(handle_);
        if (status == SANE_STATUS_CANCELLED || status == SANE_STATUS_NO_DOCS)
            return std::nullopt;
        if (status != SANE_STATUS_GOOD)
            throw library_.failure(QStringLiteral("The scan could not be started"), status);
        SANE_Parameters parameters{};
        status = sane_.get_parameters(handle_, &parameters);
        if (status != SANE_STATUS_GOOD)
            throw library_.failure(QStringLiteral("The scan's format could not be read"), status);
        assembler.beginFrame(parameters);

        // A frame of one colour is one of three: count the whole picture in the progress.
        const bool oneOfThree = parameters.format == SANE_FRAME_RED ||
                                parameters.format == SANE_FRAME_GREEN ||
                                parameters.format == SANE_FRAME_BLUE;
        const qint64 frameBytes = assembler.frameBytes();
        // A negative size means the length is not known and is passed on as -1. With 1000 bytes
        // per colour frame the total is 3000, and the second frame starts at 1000.
        const qint64 total = frameBytes < 0 ? -1 : (oneOfThree ? 3 * frameBytes : frameBytes);
        qint64 done = doneBefore;
        // Asked once before any data arrives, so the user can stop while the scanner is still
        // getting ready.
        if (!goOn(done, total))
            return std::nullopt;
        for (;;) {
            SANE_Int length = 0;
            // The read that takes a frame's last bytes ends the backend's reader as well.
            readers.waitUntilIdle();
            status = sane_.read(handle_, buffer.data(), SANE_Int(buffer.size()), &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return std::nullopt;
            if (status != SANE_STATUS_GOOD)
                throw library_.failure(QStringLiteral("Reading from the scanner failed"), status);
            // A read may return fewer bytes than asked for, so only the reported length counts.
            assembler.addBytes(buffer.data(), std::size_t(length));
            done += length;
            if (!goOn(done, total))
                return std::nullopt;
        }
        assembler.endFrame();
        // Taken from the bytes received rather than the announced size, which may be unknown.
        doneBefore = done;
        if (parameters.last_frame)
            break;
    }

    QImage image = assembler.takeImage();
    if (image.isNull())
        return std::nullopt;
    bool ok = false;
    const double dpi = resolution ? resolution->value.toDouble(&ok) : 0.0;
    // Without a readable resolution the image keeps its default density. Otherwise dots per inch
    // become dots per metre: 300 / 0.0254 is about 11811.02, stored as 11811 for both directions.
    if (ok && dpi >= 1.0) {
        image.setDotsPerMeterX(int(std::lround(dpi / MetresPerInch)));
        image.setDotsPerMeterY(int(std::lround(dpi / MetresPerInch)));
    }
    return image;
}

} // namespace platform
