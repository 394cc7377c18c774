#include "app/desktop/SoundSettings.h"

#ifdef AYATILE_HAVE_GIO
#include <gio/gio.h>

#include <initializer_list>
#endif

namespace ayatile::app {

#ifdef AYATILE_HAVE_GIO

namespace {

constexpr const char* SoundSchema = "org.gnome.desktop.sound";
constexpr const char* BellSchema = "org.gnome.desktop.wm.preferences";
constexpr int PortalTimeoutMs = 500;  // a portal that takes longer is taken for absent: the sound goes on

// The settings of one schema, or null when the schema or the key is not installed (an unknown key would
// abort in GSettings).
GSettings* settingsWithKeys(const char* id, std::initializer_list<const char*> keys) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (schema == nullptr) {
        return nullptr;
    }
    bool complete = true;
    for (const char* key : keys) {
        complete = complete && g_settings_schema_has_key(schema, key);
    }
    GSettings* settings = complete ? g_settings_new_full(schema, nullptr, nullptr) : nullptr;
    g_settings_schema_unref(schema);
    return settings;
}

}  // namespace

struct SoundSettings::Sources {
    GMainContext* context = nullptr;  // where GSettings queues its change signals, drained before each read
    GSettings* sound = nullptr;
    GSettings* bell = nullptr;
    bool noBus = false;  // a session without a bus at the first miss does not get one later
};

SoundSettings::SoundSettings() : sources_(new Sources) {
    // GSettings delivers its signals to the thread-default context of the thread that made it; a context of
    // this thread's own keeps them off the window's main loop.
    sources_->context = g_main_context_new();
    g_main_context_push_thread_default(sources_->context);
    sources_->sound = settingsWithKeys(SoundSchema, {"event-sounds", "theme-name"});
    sources_->bell = settingsWithKeys(BellSchema, {"audible-bell"});
}

SoundSettings::~SoundSettings() {
    g_clear_object(&sources_->sound);
    g_clear_object(&sources_->bell);
    g_main_context_pop_thread_default(sources_->context);
    g_main_context_unref(sources_->context);
    delete sources_;
}

namespace {

// The keys of GNOME's two schemas as the desktop portal publishes them: {namespace: {key: value}}, or null
// when no portal answers in time.
GVariant* portalSettings(bool& noBus) {
    GDBusConnection* bus = noBus ? nullptr : g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        noBus = true;
        return nullptr;
    }
    const char* namespaces[] = {SoundSchema, BellSchema, nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "ReadAll", g_variant_new("(^as)", namespaces),
        G_VARIANT_TYPE("(a{sa{sv}})"), G_DBUS_CALL_FLAGS_NONE, PortalTimeoutMs, nullptr, nullptr);
    g_object_unref(bus);
    return reply;
}

// A key the portal published, or null.
GVariant* portalValue(GVariant* reply, const char* nameSpace, const char* key, const GVariantType* type) {
    GVariant* all = g_variant_get_child_value(reply, 0);
    GVariant* keys = g_variant_lookup_value(all, nameSpace, G_VARIANT_TYPE("a{sv}"));
    g_variant_unref(all);
    if (keys == nullptr) {
        return nullptr;
    }
    GVariant* value = g_variant_lookup_value(keys, key, type);
    g_variant_unref(keys);
    return value;
}

bool portalBoolean(GVariant* reply, const char* nameSpace, const char* key, bool fallback) {
    GVariant* value = portalValue(reply, nameSpace, key, G_VARIANT_TYPE_BOOLEAN);
    if (value == nullptr) {
        return fallback;
    }
    const bool set = g_variant_get_boolean(value);
    g_variant_unref(value);
    return set;
}

std::string portalString(GVariant* reply, const char* nameSpace, const char* key, std::string fallback) {
    GVariant* value = portalValue(reply, nameSpace, key, G_VARIANT_TYPE_STRING);
    if (value == nullptr) {
        return fallback;
    }
    std::string text = g_variant_get_string(value, nullptr);
    g_variant_unref(value);
    return text;
}

}  // namespace

SoundWish SoundSettings::read() {
    while (g_main_context_iteration(sources_->context, FALSE)) {
    }
    bool eventSounds = true;
    bool audibleBell = true;
    std::string theme;
    if (sources_->sound != nullptr) {
        eventSounds = g_settings_get_boolean(sources_->sound, "event-sounds");
        gchar* name = g_settings_get_string(sources_->sound, "theme-name");
        theme = name;
        g_free(name);
    }
    if (sources_->bell != nullptr) {
        audibleBell = g_settings_get_boolean(sources_->bell, "audible-bell");
    }
    if (sources_->sound == nullptr || sources_->bell == nullptr) {
        if (GVariant* reply = portalSettings(sources_->noBus)) {
            if (sources_->sound == nullptr) {
                eventSounds = portalBoolean(reply, SoundSchema, "event-sounds", eventSounds);
                theme = portalString(reply, SoundSchema, "theme-name", theme);
            }
            if (sources_->bell == nullptr) {
                audibleBell = portalBoolean(reply, BellSchema, "audible-bell", audibleBell);
            }
            g_variant_unref(reply);
        }
    }
    return {eventSounds && audibleBell, theme};
}

#else

struct SoundSettings::Sources {};

SoundSettings::SoundSettings() : sources_(nullptr) {}
SoundSettings::~SoundSettings() = default;

SoundWish SoundSettings::read() {
    return {};
}

#endif

}  // namespace ayatile::app
