"""Comparing pictures: PSNR over the colour channels of two pictures of the same size."""
import io
import math

import numpy
from PIL import Image


def rgb(data_or_path):
    source = io.BytesIO(data_or_path) if isinstance(data_or_path, bytes) else data_or_path
    return numpy.asarray(Image.open(source).convert("RGB"), dtype=numpy.float64)


def psnr(a, b):
    if a.shape != b.shape:
        raise AssertionError("pictures of different sizes: %s and %s" % (a.shape, b.shape))
    mse = numpy.mean((a - b) ** 2)
    return float("inf") if mse == 0 else 10 * math.log10(255.0 ** 2 / mse)
