#pragma once

// The support call button: a phone call to this installation's support number (the setting
// supportNumber), or a warning that none is set.
namespace SupportCall {
void dial();
}
