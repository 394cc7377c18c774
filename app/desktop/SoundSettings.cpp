#include "app/desktop/SoundSettings.h"

#ifdef AYATILE_HAVE_GIO
#include <dlfcn.h>
#include <gio/gio.h>

#include <cstdio>
#include <initializer_list>
#include <optional>

#include "app/desktop/LibraryFunction.h"
#endif

namespace ayatile::app {

#ifdef AYATILE_HAVE_GIO

namespace {

constexpr const char* SoundSchema = "org.gnome.desktop.sound";
constexpr const char* BellSchema = "org.gnome.desktop.wm.preferences";
constexpr int PortalTimeoutMs = 500;  // a portal that takes longer is taken for absent: the sound goes on
constexpr const char* GioLibrary = "libgio-2.0.so.0";

// GIO and the libraries it brings are opened by hand with the sound settings, on the sound thread: linked
// into the program they would be loaded and relocated at every start, before the first frame, for a game
// that may never miss. Their headers give only the types.
struct Gio {
    GMainContext* (*mainContextNew)() = nullptr;
    void (*mainContextPushThreadDefault)(GMainContext*) = nullptr;
    void (*mainContextPopThreadDefault)(GMainContext*) = nullptr;
    void (*mainContextUnref)(GMainContext*) = nullptr;
    gboolean (*mainContextIteration)(GMainContext*, gboolean) = nullptr;
    GSettingsSchemaSource* (*schemaSourceGetDefault)() = nullptr;
    GSettingsSchema* (*schemaSourceLookup)(GSettingsSchemaSource*, const gchar*, gboolean) = nullptr;
    gboolean (*schemaHasKey)(GSettingsSchema*, const gchar*) = nullptr;
    void (*schemaUnref)(GSettingsSchema*) = nullptr;
    GSettings* (*settingsNewFull)(GSettingsSchema*, GSettingsBackend*, const gchar*) = nullptr;
    gboolean (*settingsGetBoolean)(GSettings*, const gchar*) = nullptr;
    gchar* (*settingsGetString)(GSettings*, const gchar*) = nullptr;
    void (*objectUnref)(gpointer) = nullptr;
    void (*free)(gpointer) = nullptr;
    GDBusConnection* (*busGetSync)(GBusType, GCancellable*, GError**) = nullptr;
    GVariant* (*connectionCallSync)(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant*, const GVariantType*, GDBusCallFlags, gint, GCancellable*,
                                    GError**) = nullptr;
    GVariant* (*variantNew)(const gchar*, ...) = nullptr;
    GVariant* (*variantGetChildValue)(GVariant*, gsize) = nullptr;
    GVariant* (*variantLookupValue)(GVariant*, const gchar*, const GVariantType*) = nullptr;
    void (*variantUnref)(GVariant*) = nullptr;
    gboolean (*variantGetBoolean)(GVariant*) = nullptr;
    const gchar* (*variantGetString)(GVariant*, gsize*) = nullptr;
};

// GIO's functions, or nullopt where the library or one of them is missing: the settings are then the
// defaults, and every miss sounds.
std::optional<Gio> openGio() {
    void* library = dlopen(GioLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr,
                     "ayatile: the desktop's sound settings cannot be read: %s is not installed "
                     "(install libglib2.0-0)\n",
                     GioLibrary);
        return std::nullopt;
    }
    Gio gio;
    const bool complete =
        bindFunction(library, "g_main_context_new", gio.mainContextNew) &&
        bindFunction(library, "g_main_context_push_thread_default", gio.mainContextPushThreadDefault) &&
        bindFunction(library, "g_main_context_pop_thread_default", gio.mainContextPopThreadDefault) &&
        bindFunction(library, "g_main_context_unref", gio.mainContextUnref) &&
        bindFunction(library, "g_main_context_iteration", gio.mainContextIteration) &&
        bindFunction(library, "g_settings_schema_source_get_default", gio.schemaSourceGetDefault) &&
        bindFunction(library, "g_settings_schema_source_lookup", gio.schemaSourceLookup) &&
        bindFunction(library, "g_settings_schema_has_key", gio.schemaHasKey) &&
        bindFunction(library, "g_settings_schema_unref", gio.schemaUnref) &&
        bindFunction(library, "g_settings_new_full", gio.settingsNewFull) &&
        bindFunction(library, "g_settings_get_boolean", gio.settingsGetBoolean) &&
        bindFunction(library, "g_settings_get_string", gio.settingsGetString) &&
        bindFunction(library, "g_object_unref", gio.objectUnref) &&
        bindFunction(library, "g_free", gio.free) &&
        bindFunction(library, "g_bus_get_sync", gio.busGetSync) &&
        bindFunction(library, "g_dbus_connection_call_sync", gio.connectionCallSync) &&
        bindFunction(library, "g_variant_new", gio.variantNew) &&
        bindFunction(library, "g_variant_get_child_value", gio.variantGetChildValue) &&
        bindFunction(library, "g_variant_lookup_value", gio.variantLookupValue) &&
        bindFunction(library, "g_variant_unref", gio.variantUnref) &&
        bindFunction(library, "g_variant_get_boolean", gio.variantGetBoolean) &&
        bindFunction(library, "g_variant_get_string", gio.variantGetString);
    if (!complete) {
        std::fprintf(stderr,
                     "ayatile: the desktop's sound settings cannot be read: %s lacks its functions "
                     "(reinstall libglib2.0-0)\n",
                     GioLibrary);
        dlclose(library);
        return std::nullopt;
    }
    // Kept open for the life of the process: GIO's types, once registered, stay with it.
    return gio;
}

// The variant types named by their strings, as GLib's own macros give them.
const GVariantType* variantType(const char* text) {
    return reinterpret_cast<const GVariantType*>(text);
}

// The settings of one schema, or null when the schema or the key is not installed (an unknown key would
// abort in GSettings).
GSettings* settingsWithKeys(const Gio& gio, const char* id, std::initializer_list<const char*> keys) {
    GSettingsSchemaSource* source = gio.schemaSourceGetDefault();
    GSettingsSchema* schema = source != nullptr ? gio.schemaSourceLookup(source, id, TRUE) : nullptr;
    if (schema == nullptr) {
        return nullptr;
    }
    bool complete = true;
    for (const char* key : keys) {
        complete = complete && gio.schemaHasKey(schema, key);
    }
    GSettings* settings = complete ? gio.settingsNewFull(schema, nullptr, nullptr) : nullptr;
    gio.schemaUnref(schema);
    return settings;
}

}  // namespace

struct SoundSettings::Sources {
    Gio gio;
    GMainContext* context = nullptr;  // where GSettings queues its change signals, drained before each read
    GSettings* sound = nullptr;
    GSettings* bell = nullptr;
    bool noBus = false;  // a session without a bus at the first miss does not get one later
};

SoundSettings::SoundSettings() {
    std::optional<Gio> gio = openGio();
    if (!gio) {
        return;
    }
    sources_ = new Sources{*gio};
    // GSettings delivers its signals to the thread-default context of the thread that made it; a context of
    // this thread's own keeps them off the window's main loop.
    sources_->context = gio->mainContextNew();
    gio->mainContextPushThreadDefault(sources_->context);
    sources_->sound = settingsWithKeys(*gio, SoundSchema, {"event-sounds", "theme-name"});
    sources_->bell = settingsWithKeys(*gio, BellSchema, {"audible-bell"});
}

SoundSettings::~SoundSettings() {
    if (sources_ == nullptr) {
        return;
    }
    const Gio& gio = sources_->gio;
    for (GSettings* settings : {sources_->sound, sources_->bell}) {
        if (settings != nullptr) {
            gio.objectUnref(settings);
        }
    }
    gio.mainContextPopThreadDefault(sources_->context);
    gio.mainContextUnref(sources_->context);
    delete sources_;
}

namespace {

// The keys of GNOME's two schemas as the desktop portal publishes them: {namespace: {key: value}}, or null
// when no portal answers in time.
GVariant* portalSettings(const Gio& gio, bool& noBus) {
    GDBusConnection* bus = noBus ? nullptr : gio.busGetSync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        noBus = true;
        return nullptr;
    }
    const char* const namespaces[] = {SoundSchema, BellSchema, nullptr};
    GVariant* reply = gio.connectionCallSync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "ReadAll", gio.variantNew("(^as)", namespaces),
        variantType("(a{sa{sv}})"), G_DBUS_CALL_FLAGS_NONE, PortalTimeoutMs, nullptr, nullptr);
    gio.objectUnref(bus);
    return reply;
}

// A key the portal published, or null.
GVariant* portalValue(const Gio& gio, GVariant* reply, const char* nameSpace, const char* key,
                      const char* type) {
    GVariant* all = gio.variantGetChildValue(reply, 0);
    GVariant* keys = gio.variantLookupValue(all, nameSpace, variantType("a{sv}"));
    gio.variantUnref(all);
    if (keys == nullptr) {
        return nullptr;
    }
    GVariant* value = gio.variantLookupValue(keys, key, variantType(type));
    gio.variantUnref(keys);
    return value;
}

bool portalBoolean(const Gio& gio, GVariant* reply, const char* nameSpace, const char* key, bool fallback) {
    GVariant* value = portalValue(gio, reply, nameSpace, key, "b");
    if (value == nullptr) {
        return fallback;
    }
    const bool set = gio.variantGetBoolean(value);
    gio.variantUnref(value);
    return set;
}

std::string portalString(const Gio& gio, GVariant* reply, const char* nameSpace, const char* key,
                         std::string fallback) {
    GVariant* value = portalValue(gio, reply, nameSpace, key, "s");
    if (value == nullptr) {
        return fallback;
    }
    std::string text = gio.variantGetString(value, nullptr);
    gio.variantUnref(value);
    return text;
}

}  // namespace

SoundWish SoundSettings::read() {
    if (sources_ == nullptr) {
        return {};
    }
    const Gio& gio = sources_->gio;
    while (gio.mainContextIteration(sources_->context, FALSE)) {
    }
    bool eventSounds = true;
    bool audibleBell = true;
    std::string theme;
    if (sources_->sound != nullptr) {
        eventSounds = gio.settingsGetBoolean(sources_->sound, "event-sounds");
        gchar* name = gio.settingsGetString(sources_->sound, "theme-name");
        theme = name;
        gio.free(name);
    }
    if (sources_->bell != nullptr) {
        audibleBell = gio.settingsGetBoolean(sources_->bell, "audible-bell");
    }
    if (sources_->sound == nullptr || sources_->bell == nullptr) {
        if (GVariant* reply = portalSettings(gio, sources_->noBus)) {
            if (sources_->sound == nullptr) {
                eventSounds = portalBoolean(gio, reply, SoundSchema, "event-sounds", eventSounds);
                theme = portalString(gio, reply, SoundSchema, "theme-name", theme);
            }
            if (sources_->bell == nullptr) {
                audibleBell = portalBoolean(gio, reply, BellSchema, "audible-bell", audibleBell);
            }
            gio.variantUnref(reply);
        }
    }
    return {eventSounds && audibleBell, theme};
}

#else

struct SoundSettings::Sources {};

SoundSettings::SoundSettings() = default;
SoundSettings::~SoundSettings() = default;

SoundWish SoundSettings::read() {
    return {};
}

#endif

}  // namespace ayatile::app
