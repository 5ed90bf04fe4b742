# Thin convenience layer over the CMake presets.
.PHONY: run test build asan soft fuzz bench format clean

run:
	bash scripts/run.sh

test:
	bash scripts/test.sh

build:
	cmake --preset default && cmake --build --preset default

asan:
	cmake --preset asan && cmake --build --preset asan && ctest --preset asan

soft:
	cmake --preset soft && cmake --build --preset soft && ctest --preset soft

fuzz:
	cmake --preset fuzz && cmake --build --preset fuzz

bench:
	bash scripts/bench.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
