#pragma once
// The operator's values for server page addresses, from the settings store
// under the application key, with the demo values where none are set:
//   WebQueryKeys        twenty decimal numbers 0-255, comma-separated: the
//                       addend and mask of each of the ten query keys
//   WebSignatureWord    the word mixed into the basic-data signature
//   WebBareCodeHost     Taiwan: the basic-data host that takes the code bare
// An invalid value is ignored with a warning.
#include "core/web/web_page_address.h"

#include <QString>

namespace qdx {

struct WebAddressSettings {
    WebAddressSecrets secrets;
    QString bareCodeHost;
};

WebAddressSettings loadWebAddressSettings(const QString& appKey);

} // namespace qdx
