/*
 * Stores, looks up and removes text secrets in the desktop keyring through functions taken from
 * libsecret at run time. The first request fills one shared table of function pointers that later
 * requests reuse. Store, Find and Remove each open a Session, which needs a bus, the library and a
 * running service, and they answer Unavailable when it has none. Find may unlock and search a
 * second time. References handed back by libsecret and GLib are released by hand, so a new early
 * return must free what is held by then.
 */
#include "engine/device/SecretService.h"

#include <dlfcn.h>
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Engine {

namespace {

// The item's schema: the sealing key is found by its id alone.
const SecretSchema KeySchema = {
    "org.brisko.SealingKey",
    SECRET_SCHEMA_NONE,
    {{"id", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// libsecret and the GLib calls that go with it, resolved once from libsecret-1.so.0 (GLib comes with it).
struct Library {
    // The types come from the headers through decltype, which refers to no symbol, so these calls
    // need neither library at link time.
    decltype(&g_bus_get_sync) busGet = nullptr;
    decltype(&g_dbus_connection_set_exit_on_close) setExitOnClose = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_hash_table_unref) hashTableUnref = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
    decltype(&g_list_prepend) listPrepend = nullptr;
    decltype(&g_object_ref) objectRef = nullptr;
    decltype(&secret_service_get_type) serviceType = nullptr;
    decltype(&secret_service_open_sync) serviceOpen = nullptr;
    decltype(&secret_service_get_collections) serviceCollections = nullptr;
    decltype(&secret_service_load_collections_sync) serviceLoadCollections = nullptr;
    decltype(&secret_service_search_sync) serviceSearch = nullptr;
    decltype(&secret_service_unlock_sync) serviceUnlock = nullptr;
    decltype(&secret_service_clear_sync) serviceClear = nullptr;
    decltype(&secret_collection_for_alias_sync) collectionForAlias = nullptr;
    decltype(&secret_collection_get_locked) collectionLocked = nullptr;
    decltype(&secret_item_create_sync) itemCreate = nullptr;
    decltype(&secret_item_get_locked) itemLocked = nullptr;
    decltype(&secret_item_get_secret) itemSecret = nullptr;
    decltype(&secret_attributes_build) attributesBuild = nullptr;
    decltype(&secret_value_new) valueNew = nullptr;
    decltype(&secret_value_get) valueGet = nullptr;
    decltype(&secret_value_unref) valueUnref = nullptr;
    // Empty when every name was resolved, otherwise the reason. A pointer may be null in that
    // case, so Loaded() must be checked before calling through one.
    std::string error;

    bool Loaded() const { return error.empty(); }
};

template <class F>
bool Resolve(void* handle, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    // Only the first missing name is kept: with secret_value_new and secret_value_get both absent,
    // the error names secret_value_new, which is resolved earlier.
    if (function == nullptr && error.empty()) {
        error = std::string("libsecret lacks ") + name;
    }
    return function != nullptr;
}

const Library& Loaded() {
    // Built once, on the first call, and a failure is remembered too: a library that could not be
    // loaded is not tried again while the program runs.
    static const Library library = [] {
        Library lib;
        // RTLD_NOW makes an unresolved function fail here rather than at a later call. The handle
        // is never closed, since the stored pointers are valid only while the library stays
        // mapped.
        void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            lib.error = std::string("libsecret cannot be loaded: ") + (reason != nullptr ? reason : "?");
            return lib;
        }
        std::string& e = lib.error;
        // dlsym on this handle also searches the library's dependencies, which is how the g_ names
        // are found. Return values are ignored because the shared error string records a failure.
        Resolve(handle, "g_bus_get_sync", lib.busGet, e);
        Resolve(handle, "g_dbus_connection_set_exit_on_close", lib.setExitOnClose, e);
        Resolve(handle, "g_object_unref", lib.objectUnref, e);
        Resolve(handle, "g_error_free", lib.errorFree, e);
        Resolve(handle, "g_hash_table_unref", lib.hashTableUnref, e);
        Resolve(handle, "g_list_free_full", lib.listFreeFull, e);
        Resolve(handle, "g_list_prepend", lib.listPrepend, e);
        Resolve(handle, "g_object_ref", lib.objectRef, e);
        Resolve(handle, "secret_service_get_type", lib.serviceType, e);
        Resolve(handle, "secret_service_open_sync", lib.serviceOpen, e);
        Resolve(handle, "secret_service_get_collections", lib.serviceCollections, e);
        Resolve(handle, "secret_service_load_collections_sync", lib.serviceLoadCollections, e);
        Resolve(handle, "secret_service_search_sync", lib.serviceSearch, e);
        Resolve(handle, "secret_service_unlock_sync", lib.serviceUnlock, e);
        Resolve(handle, "secret_service_clear_sync", lib.serviceClear, e);
        Resolve(handle, "secret_collection_for_alias_sync", lib.collectionForAlias, e);
        Resolve(handle, "secret_collection_get_locked", lib.collectionLocked, e);
        Resolve(handle, "secret_item_create_sync", lib.itemCreate, e);
        Resolve(handle, "secret_item_get_locked", lib.itemLocked, e);
        Resolve(handle, "secret_item_get_secret", lib.itemSecret, e);
        Resolve(handle, "secret_attributes_build", lib.attributesBuild, e);
        Resolve(handle, "secret_value_new", lib.valueNew, e);
        Resolve(handle, "secret_value_get", lib.valueGet, e);
        Resolve(handle, "secret_value_unref", lib.valueUnref, e);
        return lib;
    }();
    return library;
}

SecretService::Result Fail(SecretService::Status status, std::string error) {
    SecretService::Result result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// Takes the GError's message and frees it.
std::string Take(const Library& lib, GError*& error, const char* fallback) {
    // Copied before the GError is freed, as the message belongs to it. The fallback covers a call
    // that failed without setting an error.
    std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
    if (error != nullptr) {
        lib.errorFree(error);
        // GLib expects a null error on entry, so clearing the caller's pointer lets the same
        // variable go into another call.
        error = nullptr;
    }
    return message;
}

// One connection to the service for the length of one request: a fresh proxy each time, so a keyring
// daemon that was restarted meanwhile is simply asked again.
class Session {
public:
    // Each failure leaves _service null and _error filled, so callers must test Service() before
    // they ask for anything but Unavailable().
    Session() : _lib(Loaded()) {
        // Checked before GLib is asked to connect, because GLib may try to launch a bus itself
        // when it finds no address.
        if (!SecretService::SessionBusPresent()) {
            _error = "no session bus";
            return;
        }
        if (!_lib.Loaded()) {
            _error = _lib.error;
            return;
        }
        GError* error = nullptr;
        // A bus that goes away must not end the game: GLib's shared session connection quits the process
        // when it closes unless told otherwise. The reference is kept so the setting stays.
        static GDBusConnection* bus = nullptr;
        if (bus == nullptr) {
            bus = _lib.busGet(G_BUS_TYPE_SESSION, nullptr, &error);
            if (bus == nullptr) {
                _error = "no session bus: " + Take(_lib, error, "unknown error");
                return;
            }
            _lib.setExitOnClose(bus, FALSE);
        }
        _service =
            _lib.serviceOpen(_lib.serviceType(), nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        if (_service == nullptr) {
            _error = "no Secret Service on the session bus: " + Take(_lib, error, "unknown error");
        }
    }
    ~Session() {
        // Null after a failed constructor, and g_object_unref does not accept null. The shared bus
        // connection is left alone.
        if (_service != nullptr) {
            _lib.objectUnref(_service);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Library& Lib() const { return _lib; }
    ::SecretService* Service() const { return _service; }
    // What to answer when there is no service to ask.
    SecretService::Result Unavailable() const { return Fail(SecretService::Status::Unavailable, _error); }

    GHashTable* Attributes(const std::string& id) const {
        return _lib.attributesBuild(&KeySchema, "id", id.c_str(), nullptr);
    }

    // Every locked collection of the service (caller frees with listFreeFull(…, objectUnref)).
    GList* LockedCollections() const {
        // A null result stands both for no locked collection and for collections that could not be
        // loaded; Find treats the two alike.
        GList* locked = nullptr;
        GError* error = nullptr;
        // The service was opened without its collections, so they must be loaded before
        // serviceCollections can list them. Take is called here only to free the error.
        if (!_lib.serviceLoadCollections(_service, nullptr, &error)) {
            Take(_lib, error, "");
            return nullptr;
        }
        GList* all = _lib.serviceCollections(_service);
        for (GList* it = all; it != nullptr; it = it->next) {
            auto* collection = static_cast<SecretCollection*>(it->data);
            if (_lib.collectionLocked(collection)) {
                // The extra reference keeps the collection alive when the full list is freed
                // below, and it passes to the caller with the new list.
                locked = _lib.listPrepend(locked, _lib.objectRef(collection));
            }
        }
        _lib.listFreeFull(all, _lib.objectUnref);
        return locked;
    }

private:
    const Library& _lib;
    ::SecretService* _service = nullptr;
    std::string _error;
};

// The secret of the first unlocked item found; NotFound when there is none.
SecretService::Result Search(const Session& session, const std::string& id) {
    const Library& lib = session.Lib();
    GError* error = nullptr;
    GHashTable* attributes = session.Attributes(id);
    // ALL asks for every match, so the loop can pass over a locked item, and LOAD_SECRETS fetches
    // the text that itemSecret reads. The unlock flag is absent, so the search itself raises no
    // prompt.
    GList* items = lib.serviceSearch(
        session.Service(), &KeySchema, attributes,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
    lib.hashTableUnref(attributes);
    if (error != nullptr) {
        return Fail(SecretService::Status::Failed, "search refused: " + Take(lib, error, "unknown error"));
    }
    SecretService::Result result = Fail(SecretService::Status::NotFound, "no such item");
    // Stops at the first readable secret. For a locked item followed by an unlocked one the status
    // goes from NotFound to Locked to Ok; a locked item alone ends as Locked.
    for (GList* it = items; it != nullptr && result.status != SecretService::Status::Ok; it = it->next) {
        auto* item = static_cast<SecretItem*>(it->data);
        if (lib.itemLocked(item)) {
            result = Fail(SecretService::Status::Locked, "the item is locked");
            continue;
        }
        if (SecretValue* value = lib.itemSecret(item)) {
            gsize length = 0;
            const gchar* text = lib.valueGet(value, &length);
            result.status = SecretService::Status::Ok;
            result.error.clear();
            result.secret.assign(text, length);
            lib.valueUnref(value);
        }
    }
    lib.listFreeFull(items, lib.objectUnref);
    return result;
}

bool DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

bool SecretService::SessionBusPresent() {
    // An empty address connects nowhere, for GLib too: it turns the keyring off (the tests' default).
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        return *address != '\0';
    }
    // systemd's per-user bus, which GLib finds on its own.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    struct stat st {};
    // With XDG_RUNTIME_DIR set to /run/user/1000, the path tested is /run/user/1000/bus. It must
    // be a socket, but nothing here tries to connect to it.
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

SecretService::Result SecretService::Store(std::string_view id, std::string_view label,
                                           std::string_view secret) {
    Session session;
    if (session.Service() == nullptr) {
        return session.Unavailable();
    }
    const Library& lib = session.Lib();
    GError* error = nullptr;
    SecretCollection* collection = lib.collectionForAlias(session.Service(), SECRET_COLLECTION_DEFAULT,
                                                          SECRET_COLLECTION_NONE, nullptr, &error);
    // The default alias may point at nothing; the call then gives null without an error, and the
    // fallback text explains the answer.
    if (collection == nullptr) {
        return Fail(Status::Unavailable, "no default keyring: " + Take(lib, error, "the service has none"));
    }
    Result result;
    // Answered before itemCreate is reached, because creating an item in a locked keyring could
    // raise a prompt.
    if (lib.collectionLocked(collection)) {
        result = Fail(Status::Locked, "the default keyring is locked");
    } else {
        const std::string idText(id);
        GHashTable* attributes = session.Attributes(idText);
        // The size is passed because a string_view need not end in a zero byte; the id and label
        // are copied into strings for the same reason.
        SecretValue* value = lib.valueNew(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
        // REPLACE overwrites an item with the same attributes; without it, a second Store under
        // one id could leave two items.
        SecretItem* item = lib.itemCreate(collection, &KeySchema, attributes, std::string(label).c_str(),
                                          value, SECRET_ITEM_CREATE_REPLACE, nullptr, &error);
        lib.valueUnref(value);
        lib.hashTableUnref(attributes);
        if (item == nullptr) {
            result =
                Fail(Status::Failed, "the keyring refused the item: " + Take(lib, error, "unknown error"));
        } else {
            lib.objectUnref(item);
            result.status = Status::Ok;
        }
    }
    lib.objectUnref(collection);
    return result;
}

SecretService::Result SecretService::Find(std::string_view id) {
    Session session;
    if (session.Service() == nullptr) {
        return session.Unavailable();
    }
    const std::string idText(id);
    Result result = Search(session, idText);
    if (result.status != Status::NotFound) {
        return result;
    }
    // A locked keyring hides what it holds, so an item that seems missing may be behind the lock.
    const Library& lib = session.Lib();
    GList* locked = session.LockedCollections();
    if (locked == nullptr) {
        return result;
    }
    // Without a display the prompt could not be seen, so the unlock is skipped; the first list is
    // kept and turns NotFound into Locked below.
    if (DisplayPresent()) {
        GError* error = nullptr;
        // The outcome is not read here: a dismissed prompt or a failure shows in the second search
        // and the second listing.
        lib.serviceUnlock(session.Service(), locked, nullptr, nullptr, &error);
        if (error != nullptr) {
            Take(lib, error, "");
        }
        lib.listFreeFull(locked, lib.objectUnref);
        result = Search(session, idText);
        // Listed afresh after the prompt. If nothing is locked any more, the list is null and
        // NotFound stands; if one keyring is still locked, a missing item is reported as Locked.
        locked = session.LockedCollections();
    }
    if (result.status == Status::NotFound && locked != nullptr) {
        result = Fail(Status::Locked, "the keyring is locked");
    }
    lib.listFreeFull(locked, lib.objectUnref);
    return result;
}

SecretService::Result SecretService::Remove(std::string_view id) {
    Session session;
    if (session.Service() == nullptr) {
        return session.Unavailable();
    }
    const Library& lib = session.Lib();
    GError* error = nullptr;
    GHashTable* attributes = session.Attributes(std::string(id));
    // False without an error means that nothing was removed, so the error has to be checked before
    // the result is read as NotFound.
    const gboolean removed = lib.serviceClear(session.Service(), &KeySchema, attributes, nullptr, &error);
    lib.hashTableUnref(attributes);
    if (error != nullptr) {
        return Fail(Status::Failed, "the keyring refused to remove the item: " + Take(lib, error, ""));
    }
    return removed ? Result{Status::Ok, {}, {}} : Fail(Status::NotFound, "no such item");
}

const char* SecretService::StatusName(Status status) {
    switch (status) {
        case Status::Ok:
            return "ok";
        case Status::NotFound:
            return "not found";
        case Status::Locked:
            return "locked";
        case Status::Unavailable:
            return "unavailable";
        case Status::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
    // about an unnamed status.
    return "?";
}

}  // namespace Engine
