#pragma once

// GLib headers use `signals` as an identifier; include this only where Qt's
// keywords are off (the project switches them off everywhere).
#include <libsecret/secret.h>

namespace tollis::platform {

// Items of this schema carry exactly the two attributes service and
// account; the schema's name keeps them apart from other programs' items.
inline const SecretSchema *keychainItemSchema()
{
    static const SecretSchema schema = {
        "app.tollis.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

} // namespace tollis::platform
