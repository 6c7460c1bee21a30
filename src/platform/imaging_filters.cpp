// Pixel work on the buffer's picture through OpenCV's imgproc. A cv::Mat wraps the QImage's
// bits without a copy: RGB32 is B, G, R, A in memory, so the pictures are CV_8UC4 (BGRA) and
// every filter leaves the alpha byte at 255, as RGB32 requires.
//
// Amounts 0..10 and the strengths they give (each step visibly stronger than the one before):
//   soften:       Gaussian sigma = 0.5 + 0.1 * amount pixels (0.5 .. 1.5; blur is sigma 2)
//   sharpen:      unsharp mask, sigma 1 pixel, weight = 0.25 + 0.25 * amount (0.25 .. 2.75):
//                 result = picture + weight * (picture - blurred picture)
//   edge detect:  gain = 0.5 + 0.5 * amount (0.5 .. 5.5) on the Sobel gradient |dx| + |dy| of
//                 the grey picture, scaled so that gain 1 draws a full black-to-white step at
//                 mid-grey; drawn dark on white. A full step is black from amount 3 on, fainter
//                 edges keep darkening up to 10.
#include "platform/imaging_buffer.h"

#include "platform/black_white_reduction.h"
#include "platform/imaging_errors.h"
#include "platform/picture_memory.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr double BlurSigma = 2.0;
constexpr double SharpenSigma = 1.0;

int checkedAmount(int amount) {
    if (amount < 0 || amount > 10)
        throw invalidCallError();
    return amount;
}

double softenSigma(int amount) {
    return 0.5 + 0.1 * checkedAmount(amount);
}

double sharpenWeight(int amount) {
    return 0.25 + 0.25 * checkedAmount(amount);
}

double edgeGain(int amount) {
    return 0.5 + 0.5 * checkedAmount(amount);
}

cv::Mat wrap(QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(),
                   size_t(image.bytesPerLine()));
}

const cv::Mat wrapConst(const QImage& image) {
    // OpenCV has no read-only Mat; this one is only ever read.
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

cv::Scalar bgra(QRgb colour) {
    return cv::Scalar(qBlue(colour), qGreen(colour), qRed(colour), 255);
}

cv::Mat greyOf(const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
    return grey;
}

// Runs OpenCV work, turning its failures into the buffer's errors.
template <typename Work> void runFilter(Work&& work) {
    try {
        work();
    } catch (const cv::Exception& e) {
        if (e.code == cv::Error::StsNoMem)
            throw imaging::cantCreateImage(QString(), 0, 0);
        throw RuntimeError(
            imaging::InvalidPicture,
            QStringLiteral("Image processing failed (%1)").arg(QString::fromStdString(e.err)));
    } catch (const std::bad_alloc&) {
        throw imaging::cantCreateImage(QString(), 0, 0);
    }
}

} // namespace

template <typename Work> void ImagingBuffer::filterPicture(Work&& work) {
    if (image_.isNull())
        throw imaging::noPicture();
    const cv::Mat source = wrapConst(image_);
    QImage fresh;
    if (!image_.isDetached())
        fresh = imaging::allocatePicture(QString(), image_.width(), image_.height());
    QImage& target = fresh.isNull() ? image_ : fresh;
    cv::Mat result = wrap(target);
    runFilter([&] { work(source, result); });
    if (fresh.isNull())
        depth_ = 0;
    else
        replacePicture(std::move(fresh));
}

void ImagingBuffer::reduceToTwoColors() {
    filterPicture([](const cv::Mat& picture, cv::Mat& result) {
        cv::Mat grey = greyOf(picture);
        double darkest = 0;
        double lightest = 0;
        cv::minMaxLoc(grey, &darkest, &lightest);
        if (darkest == lightest) {
            // Otsu has nothing to split; a blank page must stay paper-white.
            result.setTo(lightest >= 128 ? cv::Scalar::all(255) : cv::Scalar(0, 0, 0, 255));
            return;
        }
        cv::cvtColor(imaging::blackAndWhite(grey), result, cv::COLOR_GRAY2BGRA);
    });
}

void ImagingBuffer::blur() {
    filterPicture([](const cv::Mat& picture, cv::Mat& result) {
        cv::GaussianBlur(picture, result, cv::Size(), BlurSigma);
    });
}

void ImagingBuffer::soften(int amount) {
    const double sigma = softenSigma(amount);
    filterPicture([&](const cv::Mat& picture, cv::Mat& result) {
        cv::GaussianBlur(picture, result, cv::Size(), sigma);
    });
}

void ImagingBuffer::sharpen(int amount) {
    const double weight = sharpenWeight(amount);
    if (image_.isNull())
        throw imaging::noPicture();
    // The blurred picture becomes the result: the page is held twice at most.
    QImage blurred = imaging::allocatePicture(QString(), image_.width(), image_.height());
    cv::Mat result = wrap(blurred);
    runFilter([&] {
        const cv::Mat picture = wrapConst(image_);
        cv::GaussianBlur(picture, result, cv::Size(), SharpenSigma);
        // Alpha stays 255: (1 + w) * 255 - w * 255.
        cv::addWeighted(picture, 1 + weight, result, -weight, 0, result);
    });
    replacePicture(std::move(blurred));
}

void ImagingBuffer::detectEdges(int amount) {
    // A 3x3 Sobel answers 4 x 255 to a full step in each direction; /8 puts gain 1 at mid-grey.
    const double scale = edgeGain(amount) / 8;
    filterPicture([&](const cv::Mat& picture, cv::Mat& result) {
        const cv::Mat grey = greyOf(picture);
        // Band by band, so the 16-bit gradients never exist for the whole page; a band of the
        // grey picture is filtered with its neighbouring rows, as the whole picture would be.
        constexpr int Band = 256;
        cv::Mat dx;
        cv::Mat dy;
        cv::Mat edgesX;
        cv::Mat edgesY;
        for (int top = 0; top < grey.rows; top += Band) {
            const cv::Range rows(top, std::min(grey.rows, top + Band));
            const cv::Mat band = grey.rowRange(rows);
            cv::Sobel(band, dx, CV_16S, 1, 0, 3);
            cv::Sobel(band, dy, CV_16S, 0, 1, 3);
            cv::convertScaleAbs(dx, edgesX, scale);
            cv::convertScaleAbs(dy, edgesY, scale);
            cv::add(edgesX, edgesY, edgesX);
            cv::bitwise_not(edgesX, edgesX);
            cv::Mat out = result.rowRange(rows);
            cv::cvtColor(edgesX, out, cv::COLOR_GRAY2BGRA);
        }
    });
}

void ImagingBuffer::negate() {
    filterPicture([](const cv::Mat& picture, cv::Mat& result) {
        cv::bitwise_xor(picture, cv::Scalar(255, 255, 255, 0), result);
    });
}

void ImagingBuffer::drawScaled(const ImagingBuffer& source) {
    if (source.image_.isNull())
        throw imaging::noPicture();
    // A shared reference: when source is this buffer, writing below detaches from it.
    const QImage from = source.image_;
    const bool twoColours = depth_ == 1;
    cv::Mat target = wrap(writablePicture());
    runFilter([&] {
        const bool shrinks = target.cols < from.width() || target.rows < from.height();
        cv::resize(wrapConst(from), target, target.size(), 0, 0,
                   shrinks ? cv::INTER_AREA : cv::INTER_LINEAR);
    });
    if (twoColours)
        reduceToTwoColors();
}

void ImagingBuffer::rotate(double degrees, QRgb fill) {
    if (!std::isfinite(degrees))
        throw invalidCallError();
    if (image_.isNull())
        throw imaging::noPicture();
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360.0;
    if (turn == 0)
        return;
    const int width = image_.width();
    const int height = image_.height();
    if (turn == 90 || turn == 180 || turn == 270) {
        QImage turned = turn == 180 ? imaging::allocatePicture(QString(), width, height)
                                    : imaging::allocatePicture(QString(), height, width);
        const int code = turn == 90    ? cv::ROTATE_90_COUNTERCLOCKWISE
                         : turn == 180 ? cv::ROTATE_180
                                       : cv::ROTATE_90_CLOCKWISE;
        cv::Mat target = wrap(turned);
        runFilter([&] { cv::rotate(wrapConst(image_), target, code); });
        replacePicture(std::move(turned));
        return;
    }
    const double radians = turn * std::numbers::pi / 180;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    // The small margin keeps rounding noise from adding a column.
    const qint64 newWidth = qint64(std::ceil(width * c + height * s - 1e-6));
    const qint64 newHeight = qint64(std::ceil(width * s + height * c - 1e-6));
    imaging::checkPictureSize(QString(), newWidth, newHeight);
    QImage turned = imaging::allocatePicture(QString(), int(newWidth), int(newHeight));
    cv::Mat target = wrap(turned);
    runFilter([&] {
        cv::Mat matrix =
            cv::getRotationMatrix2D(cv::Point2f((width - 1) / 2.0f, (height - 1) / 2.0f), turn, 1);
        matrix.at<double>(0, 2) += (newWidth - width) / 2.0;
        matrix.at<double>(1, 2) += (newHeight - height) / 2.0;
        cv::warpAffine(wrapConst(image_), target, matrix, target.size(), cv::INTER_LINEAR,
                       cv::BORDER_CONSTANT, bgra(fill));
    });
    replacePicture(std::move(turned));
}
