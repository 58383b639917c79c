# The test GoogleTest, where configure found none: it fails, saying why (cmake -Dwhy=... -P).
message(FATAL_ERROR "${why}")
