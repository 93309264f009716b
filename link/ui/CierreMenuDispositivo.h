#pragma once
// What closing a device menu leaves tidy on the device: an operation this terminal left
// running there is finished, and so is the running batch (a closing left open on the menu).
class IDeviceClient;

// Errors are written to the diagnostic log and otherwise passed over: the menu closes
// whatever the device answers. When the device does not answer at all, the batch is not
// asked for: it would only add a second time-out while the operator waits.
void TerminarPendientesDelMenu(IDeviceClient& cliente);
