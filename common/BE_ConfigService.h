#pragma once
// The device's own parameters, as loaded from the device.
#include <string>

struct TBEConfigService {
    std::string Version;               // the device's software version
    bool RedondeoFavorCliente = true;  // rounding for lack of coins favours the customer
};
