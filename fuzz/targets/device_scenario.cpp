// The simulated device's scenario file.

#include "fuzz/FuzzTarget.h"
#include "platform/device/DeviceScenario.h"

MD_FUZZ_TARGET(device_scenario) {
    (void)platform::device::ParseDeviceScenario(md_fuzz::AsText(data, size));
}
