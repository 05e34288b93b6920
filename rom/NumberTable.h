#pragma once

// The two lists, and the game's regional order table (its entry index holds the national
// number of the creature whose ????? number is index + 1).
enum class NumberTable { List2, List3, Order };
