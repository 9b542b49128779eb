#pragma once
// The serial port set-up dialog: port, speed, data bits, stop bits, parity and flow control
// of a port, chosen from lists (the port may also be typed).
#include "platform/files/Serial.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace ui {

class SerialPortDialog : public Form {
public:
    SerialPortDialog(Component* owner, const files::SerialSettings& settings);
    // The chosen settings over the ones given; a choice that is not a number keeps the given value.
    files::SerialSettings settings() const;

    ComboBox *Port, *BaudRate, *DataBits, *StopBits, *Parity, *FlowControl;
    Button *B_OK, *B_Cancel;

private:
    files::SerialSettings base_;
};

/// Shows the dialog modally. OUT settings: the choices on OK (returns true); unchanged on cancel.
bool serialPortSetup(files::SerialSettings& settings);

} // namespace ui
