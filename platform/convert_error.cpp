/*
 * Builds the refusal whose message quotes the text and whose field keeps it bare.
 */
#include "convert_error.h"

namespace ostrivel {

EConvertError EConvertError::NotAFloat(const std::string& text) {
    return {"'" + text + "' は浮動小数点数ではありません", text};
}

}  // namespace ostrivel
