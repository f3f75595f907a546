/*
 * Carries the game's requests to the host's Java side over JNI, as calls to static methods of four
 * classes. attach finds the classes once and keeps global references to them. Each request then
 * gets the environment of the calling thread, looks its method up by name and signature, converts
 * the arguments, makes the call and clears any Java exception. Where the environment, class or
 * method is missing, the request has no effect and gives zero, empty text or no value. Text is
 * converted by hand both ways between UTF-8 and Java's UTF-16.
 */
#include "host/jni/JniHost.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/HostString.h"

#include <vector>

namespace host {

namespace {

// FindClass gives a local reference, valid only on this thread and until the native call returns.
// The classes are used later and from other threads, which takes a global one. A null result is
// stored as it is, and calls on that class are then skipped.
jclass globalClass(JNIEnv* env, const char* name)
{
    jclass local = env->FindClass(name);
    if (!local) {
        // A failed FindClass leaves an exception pending, which would spoil the lookup of the next
        // class.
        env->ExceptionClear();
        engine::logf("JniHost: class %s not found", name);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// A Java exception must not stay pending past a call: the next JNI call would be undefined.
bool clearException(JNIEnv* env, const char* method)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    engine::logf("JniHost: %s failed", method);
    return true;
}

} // namespace

JniHost& JniHost::shared()
{
    static JniHost instance;
    return instance;
}

// Called from JNI_OnLoad, where FindClass uses the loader of the application's own classes. On a
// thread attached later from native code it would normally find only system classes, so the
// lookups cannot be put off until first use.
void JniHost::attach(JavaVM* vm, JNIEnv* env)
{
    // Releases the references of an earlier attach. It also sets m_vm to null, so it has to come
    // before the assignment below.
    detach(env);
    m_vm = vm;
    m_bridge = globalClass(env, kBridgeClass);
    m_agree = globalClass(env, kAgreeClass);
    m_gdpr = globalClass(env, kGdprClass);
    m_game = globalClass(env, kGameClass);
}

void JniHost::detach(JNIEnv* env)
{
    for (jclass* ref : {&m_bridge, &m_agree, &m_gdpr, &m_game}) {
        // Deleting a global reference needs an environment; without one the pointers are only
        // forgotten.
        if (*ref && env)
            env->DeleteGlobalRef(*ref);
        *ref = nullptr;
    }
    // From here on env() gives null, which turns later calls into no-ops.
    m_vm = nullptr;
}

// A JNIEnv is valid only on its own thread, so it is asked for at every call and not stored.
JNIEnv* JniHost::env()
{
    if (!m_vm)
        return nullptr;
    void* env = nullptr;
    jint status = m_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // The game loop runs on a thread the host made; attach it if the host has not.
        if (m_vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
            return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

void JniHost::callVoid(jclass target, const char* method, const char* signature, std::initializer_list<Arg> args)
{
    call(target, method, signature, args, 'V');
}

void JniHost::callGame(const char* method, const char* signature, std::initializer_list<Arg> args)
{
    call(m_game, method, signature, args, 'V');
}

// Zero also stands for a call that could not be made, so the caller cannot tell that from a method
// that returned 0.
int JniHost::callGameInt(const char* method, const char* signature, std::initializer_list<Arg> args)
{
    return call(m_game, method, signature, args, 'I');
}

// The arguments must agree with the signature in number, order and kind, and returnKind with its
// last letter: "(III)V" needs three Int arguments and 'V'. Nothing here compares them, and JNI
// leaves a mismatch undefined.
int JniHost::call(jclass target, const char* method, const char* signature, std::initializer_list<Arg> args,
                  char returnKind)
{
    JNIEnv* e = env();
    if (!e || !target)
        return 0;
    jmethodID id = e->GetStaticMethodID(target, method, signature);
    if (!id) {
        // The failed lookup leaves an exception pending. It is cleared without a log line, so a
        // host that lacks the method just does without it.
        e->ExceptionClear();
        return 0;
    }
    std::vector<jvalue> values;
    // Holds the local references made for text arguments. The game loop's thread may not return to
    // Java for a long time, so nothing else would free them soon.
    std::vector<jstring> strings;
    values.reserve(args.size());
    bool converted = true;
    for (const Arg& arg : args) {
        jvalue value{};
        switch (arg.kind) {
        case Arg::Kind::Text: {
            jstring text = newString(e, *arg.text);
            // The JVM could not make the string. The call is then skipped, and clearException
            // below removes the exception this left.
            if (!text)
                converted = false;
            strings.push_back(text);
            value.l = text;
            break;
        }
        case Arg::Kind::Int: value.i = arg.number; break;
        case Arg::Kind::Float: value.f = arg.real; break;
        case Arg::Kind::Bool: value.z = arg.flag ? JNI_TRUE : JNI_FALSE; break;
        }
        values.push_back(value);
    }
    int result = 0;
    if (converted) {
        if (returnKind == 'I')
            result = e->CallStaticIntMethodA(target, id, values.data());
        else
            e->CallStaticVoidMethodA(target, id, values.data());
    }
    // A value returned along with an exception means nothing, so it is replaced by zero.
    if (clearException(e, method))
        result = 0;
    for (jstring text : strings) {
        if (text)
            e->DeleteLocalRef(text);
    }
    return result;
}

// No value covers every failure: no environment, no such method, a Java exception, null, an empty
// array or one that is too large.
std::optional<std::string> JniHost::readAsset(const std::string& name)
{
    JNIEnv* e = env();
    if (!e || !m_game)
        return std::nullopt;
    jmethodID id = e->GetStaticMethodID(m_game, "readAsset", "(Ljava/lang/String;)[B");
    if (!id) {
        e->ExceptionClear();
        engine::logf("JniHost: the game class has no readAsset");
        return std::nullopt;
    }
    jstring text = newString(e, name);
    if (!text) {
        e->ExceptionClear();
        return std::nullopt;
    }
    auto bytes = static_cast<jbyteArray>(e->CallStaticObjectMethod(m_game, id, text));
    e->DeleteLocalRef(text);
    if (clearException(e, "readAsset") || !bytes)
        return std::nullopt;
    // Stays without a value in the two refusing branches, so all three branches release the array
    // at the same place below.
    std::optional<std::string> out;
    const jsize length = e->GetArrayLength(bytes);
    if (length == 0) {
        // No asset is empty: the host could not give it, and it is remembered as missing.
        engine::logf("asset %s: the host gave no bytes, taken as missing", name.c_str());
    } else if (static_cast<size_t>(length) > engine::FileUtils::kMaxFileBytes) {
        // The limit itself is allowed; only a length above kMaxFileBytes is refused.
        engine::logf("asset %s refused: %d bytes is over %zu", name.c_str(), static_cast<int>(length),
                     engine::FileUtils::kMaxFileBytes);
    } else {
        // Sized first and then filled in place. The length is kept apart from the content, so zero
        // bytes inside an asset survive.
        out.emplace(static_cast<size_t>(length), '\0');
        e->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out->data()));
    }
    e->DeleteLocalRef(bytes);
    return out;
}

// Empty text stands for a missing class or method, a Java exception and a null result alike.
std::string JniHost::callString(jclass target, const char* method)
{
    JNIEnv* e = env();
    if (!e || !target)
        return {};
    jmethodID id = e->GetStaticMethodID(target, method, "()Ljava/lang/String;");
    if (!id) {
        e->ExceptionClear();
        return {};
    }
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(target, id));
    if (clearException(e, method))
        return {};
    std::string out = toUtf8(e, text);
    if (text)
        e->DeleteLocalRef(text);
    return out;
}

// Gives a local reference that the caller must delete, or null when the JVM could not make the
// string.
jstring JniHost::newString(JNIEnv* env, const std::string& utf8)
{
    // Decoded by hand: the JVM's own UTF-8 entry point takes only its modified form, and a stray byte there
    // is undefined behaviour. Bad sequences become U+FFFD.
    std::u16string units;
    // Enough for any input: no byte yields more than one unit, and a four-byte sequence yields
    // two.
    units.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    for (size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        // Starts from failure: U+FFFD, with one byte used up. Only a valid sequence raises length,
        // so after a bad one decoding resumes at the very next byte: C3 41 gives U+FFFD and then
        // the letter A.
        char32_t code = 0xFFFD;
        size_t length = 1;
        size_t extra = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            code = 0xFFFD;
        }
        if (extra > 0) {
            bool valid = true;
            // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 =
            // 233, which is U+00E9.
            for (size_t k = 1; valid && k <= extra; ++k) {
                // The bound is tested before the byte is read, so a sequence cut off by the end of
                // the text is simply invalid.
                if (i + k >= size || (bytes[i + k] & 0xC0) != 0x80)
                    valid = false;
                else
                    code = (code << 6) | (bytes[i + k] & 0x3F);
            }
            // Refuses values written in more bytes than they need, values above U+10FFFF and
            // surrogates. C0 80 decodes to 0, below the minimum of 0x80, so it ends up as two
            // U+FFFD.
            if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
                valid = false;
            if (valid)
                length = extra + 1;
            else
                code = 0xFFFD;
        }
        if (code >= 0x10000) {
            // Beyond 16 bits UTF-16 needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
            // upper ten bits give D83D and lower ten DE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    // The length is passed along, so a zero inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string JniHost::toUtf8(JNIEnv* env, jstring text, size_t maxBytes)
{
    if (!text)
        return {};
    // Every unit makes at least one byte: more than maxBytes + 1 units are never needed (the extra one tells
    // a cut text from one that fits exactly).
    const jsize whole = env->GetStringLength(text);
    // The cast is made only when maxBytes is below whole, so maxBytes + 1 fits a jsize even if the
    // limit given is huge.
    const jsize length = static_cast<size_t>(whole) > maxBytes ? static_cast<jsize>(maxBytes + 1) : whole;
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    std::string out;
    out.reserve(static_cast<size_t>(length));
    // Appends one code point in its shortest UTF-8 form: U+00E9 is below 0x800 and becomes C3 A9.
    auto put = [&out](char32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    };
    for (jsize i = 0; i < length; ++i) {
        char32_t unit = units[i];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A pair split
        // by the shortened length becomes U+FFFD, but the units before it already fill maxBytes,
        // so the cut below removes it.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            put(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            put(0xFFFD); // a lone surrogate
        } else {
            put(unit);
        }
    }
    // The limit is in bytes, so text can be too long although all its units were read: 100
    // two-byte characters make 200 bytes. The helper's capacity includes a terminating zero, hence
    // maxBytes + 1.
    if (out.size() > maxBytes || whole != length) {
        std::string fitted = fitHostString(out, maxBytes + 1);
        engine::logf("host text of %d characters cut to %zu bytes", static_cast<int>(whole), fitted.size());
        return fitted;
    }
    return out;
}

// In these requests the method name and signature must match the Java declaration exactly, here
// three ints and no result. A difference makes the lookup in call fail, and the message is dropped
// without a log line.
void JniHost::doJniMessage(int code, int value, int value2)
{
    callVoid(m_bridge, "doJniMessage", "(III)V", {code, value, value2});
}

void JniHost::doJniMessageInt(int code, int value, int value2)
{
    callVoid(m_bridge, "doJniMessageInt", "(III)V", {code, value, value2});
}

void JniHost::doSaveGamePath(const std::string& resultPath, const std::string& etcPath)
{
    callVoid(m_bridge, "doSaveGamePath", "(Ljava/lang/String;Ljava/lang/String;)V", {resultPath, etcPath});
}

void JniHost::doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path)
{
    callVoid(m_bridge, "doSaveGame_SaveInfo", "(ILjava/lang/String;Ljava/lang/String;)V", {kind, name, path});
}

void JniHost::doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path)
{
    callVoid(m_bridge, "doSaveGame_LoadInfo", "(ILjava/lang/String;Ljava/lang/String;)V", {kind, name, path});
}

void JniHost::doMsgToast(const std::string& text)
{
    callVoid(m_bridge, "doMsgToast", "(Ljava/lang/String;)V", {text});
}

void JniHost::doAnalytics_ScreenName(const std::string& name)
{
    callVoid(m_bridge, "doAnalytics_ScreenName", "(Ljava/lang/String;)V", {name});
}

void JniHost::doAnalytics_Event(const std::string& category, const std::string& action, const std::string& label)
{
    // All three parameters have the same Java type, so a changed order would pass the lookup and
    // mix up the fields unnoticed.
    callVoid(m_bridge, "doAnalytics_Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {category, action, label});
}

void JniHost::doGameCall(const std::string& target)
{
    callVoid(m_bridge, "doGameCall", "(Ljava/lang/String;)V", {target});
}

std::string JniHost::agm_getLanguage() { return callString(m_agree, "agm_getLanguage"); }

std::string JniHost::agm_getPackage() { return callString(m_agree, "agm_getPackage"); }

// The address is passed on in full; no text limit is applied here.
void JniHost::agm_openUrl(const std::string& url)
{
    callVoid(m_agree, "agm_openUrl", "(Ljava/lang/String;)V", {url});
}

// These requests use a class of their own, so they can work even when the one behind m_agree was
// not found, and the reverse.
std::string JniHost::gdpr_getLanguage() { return callString(m_gdpr, "gdpr_getLanguage"); }

std::string JniHost::gdpr_getCountry() { return callString(m_gdpr, "gdpr_getCountry"); }

void JniHost::gdpr_openUrl(const std::string& url)
{
    callVoid(m_gdpr, "gdpr_openUrl", "(Ljava/lang/String;)V", {url});
}

} // namespace host
