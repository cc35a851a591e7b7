#pragma once
// Loads the image codecs the program reads and writes with (Qt's plugins and the libraries
// behind them) by a tiny round trip through each, so that their first real use costs no loading.
void WarmImageCodecs();
