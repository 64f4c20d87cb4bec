// libcurl, loaded when the first request needs it instead of with the
// program: the application draws its first window without a request, and
// libcurl brings some fifteen TLS, LDAP, SSH and IDN libraries along. The
// entry points this code base calls are defined here, with curl's own
// declarations, and forward to the library opened on first use; the rest
// of the code stays plain libcurl code. A missing library fails every call
// the way libcurl reports a failed set-up.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <QLoggingCategory>

#include <dlfcn.h>

#include <cstdarg>

namespace {

Q_LOGGING_CATEGORY(lcCurl, "tollis.networking.curl")

struct Curl
{
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

template<typename Function>
bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const Curl &curl()
{
    static const Curl loaded = [] {
        Curl found;
        // Kept open for the life of the process.
        void *library = dlopen(TOLLIS_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            qCWarning(lcCurl) << "libcurl could not be loaded:" << dlerror();
            return found;
        }
        const bool complete = resolve(library, "curl_global_init", found.globalInit)
            && resolve(library, "curl_easy_init", found.easyInit)
            && resolve(library, "curl_easy_setopt", found.easySetopt)
            && resolve(library, "curl_easy_perform", found.easyPerform)
            && resolve(library, "curl_easy_getinfo", found.easyGetinfo)
            && resolve(library, "curl_easy_cleanup", found.easyCleanup)
            && resolve(library, "curl_easy_strerror", found.easyStrerror)
            && resolve(library, "curl_slist_append", found.slistAppend)
            && resolve(library, "curl_slist_free_all", found.slistFreeAll);
        if (!complete) {
            qCWarning(lcCurl) << "libcurl lacks an entry point:" << dlerror();
            return Curl{};
        }
        return found;
    }();
    return loaded;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    const Curl &library = curl();
    return library.globalInit ? library.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL *curl_easy_init(void)
{
    const Curl &library = curl();
    return library.easyInit ? library.easyInit() : nullptr;
}

CURLcode curl_easy_setopt(CURL *handle, CURLoption option, ...)
{
    const Curl &library = curl();
    if (!library.easySetopt)
        return CURLE_FAILED_INIT;
    // Every option takes one value, whose type its number range tells, as
    // libcurl itself reads it.
    va_list value;
    va_start(value, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = library.easySetopt(handle, option, va_arg(value, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = library.easySetopt(handle, option, va_arg(value, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = library.easySetopt(handle, option, va_arg(value, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = library.easySetopt(handle, option, va_arg(value, curl_off_t));
    else
        result = library.easySetopt(handle, option, va_arg(value, void *));
    va_end(value);
    return result;
}

CURLcode curl_easy_perform(CURL *handle)
{
    const Curl &library = curl();
    return library.easyPerform ? library.easyPerform(handle) : CURLE_FAILED_INIT;
}

CURLcode curl_easy_getinfo(CURL *handle, CURLINFO info, ...)
{
    const Curl &library = curl();
    if (!library.easyGetinfo)
        return CURLE_FAILED_INIT;
    // Every item is answered through one pointer.
    va_list answer;
    va_start(answer, info);
    const CURLcode result = library.easyGetinfo(handle, info, va_arg(answer, void *));
    va_end(answer);
    return result;
}

void curl_easy_cleanup(CURL *handle)
{
    const Curl &library = curl();
    if (library.easyCleanup)
        library.easyCleanup(handle);
}

const char *curl_easy_strerror(CURLcode code)
{
    const Curl &library = curl();
    return library.easyStrerror ? library.easyStrerror(code) : "libcurl could not be loaded";
}

curl_slist *curl_slist_append(curl_slist *list, const char *text)
{
    const Curl &library = curl();
    return library.slistAppend ? library.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist *list)
{
    const Curl &library = curl();
    if (library.slistFreeAll)
        library.slistFreeAll(list);
}

} // extern "C"
