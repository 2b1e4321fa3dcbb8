#pragma once

namespace ostrivel {

// The thinning ratio N keeps one point in N; these are the ratios a user may pick.
inline constexpr int kMinRatio = 2;
inline constexpr int kMaxRatio = 10;
// Every start begins here; nothing is saved.
inline constexpr int kDefaultRatio = kMinRatio;

}  // namespace ostrivel
