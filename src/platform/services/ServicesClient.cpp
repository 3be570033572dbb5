/*
 * Holds one process-wide factory and asks it for a client on each MakeClient call, falling back to
 * an in-memory local client when it is empty or returns null.
 */
#include "platform/services/ServicesClient.h"

#include "platform/services/LocalServicesClient.h"

namespace platform::services {

namespace {
ClientFactory& Factory() {
    static ClientFactory factory;
    return factory;
}
}  // namespace

void SetClientFactory(ClientFactory factory) {
    Factory() = std::move(factory);
}

std::shared_ptr<ServicesClient> MakeClient() {
    if (Factory())
        if (auto client = Factory()()) return client;
    return std::make_shared<LocalServicesClient>(std::string());
}

}  // namespace platform::services
