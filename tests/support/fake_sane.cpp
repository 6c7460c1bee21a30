// A SANE library of one device whose reads the tests can hold, as a scanner that hangs holds
// them: loaded by the scanner layer in place of libsane, and steered through the fake_sane_*
// functions. The device sends a grey picture of 4 x 2 pixels in one read.
#include <sane/sane.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Fake {
    std::mutex mutex;
    std::condition_variable changed;
    bool holdReads = false;
    bool readHeld = false;
    int released = 0; // how many times the held reads were let go
    bool sent = false;
    std::string log;
};

Fake& fake() {
    static Fake f;
    return f;
}

void note(Fake& f, const char* event) {
    f.log += event;
    f.log += '\n';
}

int device; // the one handle
const SANE_Device deviceInfo{"fake:0", "Fake", "Hanging scanner", "flatbed scanner"};
const SANE_Device* deviceList[] = {&deviceInfo, nullptr};
const SANE_Option_Descriptor optionCount{"",
                                         "Number of options",
                                         "",
                                         SANE_TYPE_INT,
                                         SANE_UNIT_NONE,
                                         sizeof(SANE_Word),
                                         SANE_CAP_SOFT_DETECT,
                                         SANE_CONSTRAINT_NONE,
                                         {nullptr}};

} // namespace

extern "C" {

// Reads held from now on wait until fake_sane_release(); false: reads answer at once.
void fake_sane_hold_reads(bool hold) {
    const std::lock_guard lock(fake().mutex);
    fake().holdReads = hold;
}

// Lets the reads held now return.
void fake_sane_release() {
    Fake& f = fake();
    const std::lock_guard lock(f.mutex);
    ++f.released;
    f.changed.notify_all();
}

// Whether a read is held now.
bool fake_sane_read_held() {
    const std::lock_guard lock(fake().mutex);
    return fake().readHeld;
}

// The calls so far, one a line, copied into buffer.
void fake_sane_log(char* buffer, size_t size) {
    const std::lock_guard lock(fake().mutex);
    std::strncpy(buffer, fake().log.c_str(), size - 1);
    buffer[size - 1] = '\0';
}

SANE_Status sane_init(SANE_Int* version, SANE_Auth_Callback) {
    if (version)
        *version = SANE_VERSION_CODE(1, 0, 0);
    return SANE_STATUS_GOOD;
}

void sane_exit() {
    const std::lock_guard lock(fake().mutex);
    note(fake(), "exit");
}

SANE_Status sane_get_devices(const SANE_Device*** list, SANE_Bool) {
    *list = deviceList;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_open(SANE_String_Const name, SANE_Handle* handle) {
    if (std::strcmp(name, deviceInfo.name) != 0)
        return SANE_STATUS_INVAL;
    const std::lock_guard lock(fake().mutex);
    note(fake(), "open");
    *handle = &device;
    return SANE_STATUS_GOOD;
}

void sane_close(SANE_Handle) {
    const std::lock_guard lock(fake().mutex);
    note(fake(), "close");
}

const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle, SANE_Int option) {
    return option == 0 ? &optionCount : nullptr;
}

SANE_Status sane_control_option(SANE_Handle, SANE_Int option, SANE_Action action, void* value,
                                SANE_Int*) {
    if (option != 0 || action != SANE_ACTION_GET_VALUE)
        return SANE_STATUS_INVAL;
    *static_cast<SANE_Word*>(value) = 1;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_get_parameters(SANE_Handle, SANE_Parameters* p) {
    *p = SANE_Parameters{SANE_FRAME_GRAY, SANE_TRUE, 4, 4, 2, 8};
    return SANE_STATUS_GOOD;
}

SANE_Status sane_start(SANE_Handle) {
    const std::lock_guard lock(fake().mutex);
    note(fake(), "start");
    fake().sent = false;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_read(SANE_Handle, SANE_Byte* data, SANE_Int, SANE_Int* length) {
    Fake& f = fake();
    std::unique_lock lock(f.mutex);
    *length = 0;
    if (f.holdReads) {
        note(f, "read held");
        f.readHeld = true;
        const int released = f.released;
        f.changed.wait(lock, [&] { return f.released != released; });
        f.readHeld = false;
    }
    if (f.sent) {
        note(f, "read end");
        return SANE_STATUS_EOF;
    }
    note(f, "read");
    const SANE_Byte picture[8] = {0, 80, 160, 255, 255, 160, 80, 0};
    std::memcpy(data, picture, sizeof picture);
    *length = sizeof picture;
    f.sent = true;
    return SANE_STATUS_GOOD;
}

void sane_cancel(SANE_Handle) {
    const std::lock_guard lock(fake().mutex);
    note(fake(), "cancel");
}

SANE_String_Const sane_strstatus(SANE_Status) {
    return "fake status";
}

} // extern "C"
