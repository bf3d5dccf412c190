// Strict conversions between GBK and UTF-8 for the CSV texts, whatever the console's set is.
// Stands in until console/charset.h offers them.
#pragma once

#include <string>
#include <string_view>

enum class TextConversion { done, invalid_utf8, not_in_gbk };

// Converts UTF-8 to GBK, telling bytes that are no UTF-8 from characters GBK cannot hold.
TextConversion utf8_to_gbk(std::string_view utf8, std::string& gbk);

// Converts GBK to UTF-8; false when a byte begins no GBK character.
bool gbk_to_utf8(std::string_view gbk, std::string& utf8);
