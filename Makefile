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
	cmake --preset bench && cmake --build --preset bench
	for b in $$(find build/bench/bench -type f -name 'bench_*' -perm -u+x | sort); do echo "== $$b"; $$b || exit 1; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
