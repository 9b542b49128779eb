/*
 * Builds a form of six combo boxes from a set of serial settings and reads the choices back into a
 * new set. The constructor fills the lists and selects the given values, settings() turns the
 * selections back into values, and serialPortSetup runs the form modally and copies the result out
 * on OK. List positions stand for the values, so the order of the lists is part of the logic.
 */
#include "platform/ui/SerialPortDialog.h"

#include <charconv>

#include "platform/rtl/Text.h"

namespace ui {

namespace {

// Item positions are cast straight to files::StopBits and back, so this order must match the
// enumerators' values; the same holds for kFlow and files::FlowControl.
const char* const kStopBits[] = {"1", "1,5", "2"};
const char* const kParity[] = {"Nenhum", "Ímpar", "Par", "Marca", "Espaço"};
const char* const kFlow[] = {"Nenhum", "Hardware", "Software"};
// in the order of kParity
constexpr files::Parity kParities[] = {files::Parity::None, files::Parity::Odd, files::Parity::Even, files::Parity::Mark,
                                       files::Parity::Space};

// The whole trimmed text must be a positive int: " 9600 " gives 9600, while "9600 bps", "0", an
// empty text or a number too large for int gives the fallback.
int number(const std::string& text, int fallback) {
    std::string t = rtl::trim(text);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && v > 0 ? v : fallback;
}

} // namespace

SerialPortDialog::SerialPortDialog(Component* owner, const files::SerialSettings& settings)
    : Form(owner), base_(settings) {
    setName("SerialPortDialog");
    setCaption("Configuração da Porta Serial");
    // Makes a label named "lbl" plus the name, then the box itself. Port and speed use DropDown
    // because their text may be typed; the others are chosen by position only.
    auto combo = [this](const char* name, const char* caption, std::vector<std::string> items, ComboStyle style) {
        create<Label>(std::string("lbl") + name, this, caption);
        auto* c = create<ComboBox>(name, this);
        c->setItems(std::move(items));
        c->style = style;
        return c;
    };
    std::vector<std::string> ports;
    for (int i = 1; i <= 8; ++i) ports.push_back("COM" + std::to_string(i));
    Port = combo("Port", "Porta", ports, ComboStyle::DropDown);
    BaudRate = combo("BaudRate", "Bits por segundo",
                     {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200"},
                     ComboStyle::DropDown);
    DataBits = combo("DataBits", "Bits de dados", {"5", "6", "7", "8"}, ComboStyle::DropDownList);
    StopBits = combo("StopBits", "Bits de parada", {std::begin(kStopBits), std::end(kStopBits)}, ComboStyle::DropDownList);
    Parity = combo("Parity", "Paridade", {std::begin(kParity), std::end(kParity)}, ComboStyle::DropDownList);
    FlowControl = combo("FlowControl", "Controle de fluxo", {std::begin(kFlow), std::end(kFlow)}, ComboStyle::DropDownList);
    B_OK = create<Button>("B_OK", this, "OK");
    B_OK->modalResult = Result_OK;
    B_Cancel = create<Button>("B_Cancel", this, "Cancelar");
    B_Cancel->modalResult = Result_Cancel;

    Port->setText(settings.port);
    BaudRate->setText(std::to_string(settings.baudRate));
    // The position is the bit count less 5, so 7 bits select item 2. A count outside 5 to 8
    // selects item 3, which is 8 bits.
    DataBits->setItemIndex(settings.dataBits >= 5 && settings.dataBits <= 8 ? settings.dataBits - 5 : 3);
    StopBits->setItemIndex(static_cast<int>(settings.stopBits));
    for (int i = 0; i < 5; ++i)
        if (kParities[i] == settings.parity) Parity->setItemIndex(i);
    FlowControl->setItemIndex(static_cast<int>(settings.flowControl));
}

files::SerialSettings SerialPortDialog::settings() const {
    // Starts from the settings given to the constructor, so a blank port, an unreadable speed or a
    // list with nothing selected keeps its earlier value.
    files::SerialSettings s = base_;
    if (!rtl::trim(Port->text()).empty()) s.port = rtl::trim(Port->text());
    s.baudRate = number(BaudRate->text(), s.baudRate);
    if (DataBits->itemIndex() >= 0) s.dataBits = DataBits->itemIndex() + 5;
    if (StopBits->itemIndex() >= 0) s.stopBits = static_cast<files::StopBits>(StopBits->itemIndex());
    // A negative index means no selection; the test keeps it from being used as an array position.
    if (Parity->itemIndex() >= 0) s.parity = kParities[Parity->itemIndex()];
    if (FlowControl->itemIndex() >= 0) s.flowControl = static_cast<files::FlowControl>(FlowControl->itemIndex());
    return s;
}

bool serialPortSetup(files::SerialSettings& settings) {
    Released<SerialPortDialog> d(new SerialPortDialog(nullptr, settings));
    if (d->showModal() != Result_OK) return false;
    // The caller's settings are written only here, after OK, so a cancel leaves them as they were.
    settings = d->settings();
    return true;
}

} // namespace ui
